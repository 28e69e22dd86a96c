<p><b>La biblioteca del pueblo</b></p>
<p>Durante años la biblioteca cerró a las cinco de la tarde. Pero cada vez más estudiantes llegaban después de clases y encontraban la puerta cerrada.</p>
<p>Los jóvenes escribieron una carta al ayuntamiento, y este año, por fin, la biblioteca abre hasta las nueve de la noche. ¡Ahora sus mesas están llenas de lectores hasta el último minuto!</p>
