<p><b>El viaje del agua</b></p>
<p>El agua de la Tierra no se queda quieta. El calor del sol evapora el agua de mares, lagos y ríos, y el vapor asciende.</p>
<p>Al subir, el vapor se enfría y se condensa en pequeñas gotas que forman las nubes. Cuando las gotas crecen, caen como lluvia, nieve o granizo: es la <i>precipitación</i>.</p>
<p>Parte de esa agua corre por los ríos hasta el mar, otra se filtra en el suelo y otra vuelve a evaporarse. Así, el agua viaja una y otra vez, sin principio ni fin.</p>
