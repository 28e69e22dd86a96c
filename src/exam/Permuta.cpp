#include "exam/Permuta.h"

#include "datafiles/Texto1252.h"
#include "exam/GrabaThread.h"
#include "platform/Plataforma.h"

#include <QObject>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
#include <stdexcept>

namespace {

bool ExisteArchivo(const std::string& ruta)
{
    std::error_code ec;
    const auto estado = std::filesystem::status(ruta, ec);
    return !ruta.empty() && std::filesystem::exists(estado) && !std::filesystem::is_directory(estado);
}

// A whole line as a decimal int32: optional leading blanks and sign, digits,
// nothing after them. Sheets hold some 9,000 such lines, so this is a plain
// loop rather than a general conversion.
inline bool Entero(const std::string& texto, int& valor)
{
    const char* p = texto.data();
    const char* const fin = p + texto.size();
    while (p < fin && *p == ' ')
        ++p;
    bool negativo = false;
    if (p < fin && (*p == '+' || *p == '-')) {
        negativo = *p == '-';
        ++p;
    }
    if (p == fin || fin - p > 10)
        return false;
    long long v = 0;
    for (; p < fin; ++p) {
        const unsigned d = static_cast<unsigned char>(*p) - '0';
        if (d > 9)
            return false;
        v = v * 10 + d;
    }
    if (negativo)
        v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    valor = static_cast<int>(v);
    return true;
}

// Version texts are one or two characters; a plain loop beats a call to
// memcmp for each of the 999 positions of a sheet.
inline bool MismoTexto(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

int EnteroOFalla(const std::string& texto)
{
    int v = 0;
    if (!Entero(texto, v))
        throw std::invalid_argument("not a number: " + texto);
    return v;
}

// Nearly every number of a sheet is below 1000; giving those their exact
// length lets the copy into the new line compile to a plain move.
inline void AgregaNumero(TLineas& lineas, int valor)
{
    if (valor >= 0 && valor < 1000) {
        const auto d = [](int x) { return static_cast<char>('0' + x); };
        if (valor < 10) {
            lineas.emplace_back(1, d(valor));
        } else if (valor < 100) {
            const char b[2] = {d(valor / 10), d(valor % 10)};
            lineas.emplace_back(b, 2);
        } else {
            const char b[3] = {d(valor / 100), d(valor / 10 % 10), d(valor % 10)};
            lineas.emplace_back(b, 3);
        }
        return;
    }
    char buf[16];
    auto [fin, error] = std::to_chars(buf, buf + sizeof buf, valor);
    (void)error;
    lineas.emplace_back(buf, fin);
}

const char* TextoBool(bool b) { return b ? "true" : "false"; }

}

// What the exam start configures before it reads a sheet; a failed read hands
// it back untouched.
struct TPermuta::Configuracion {
    int total;
    bool permutaReactivos;
    bool permutaOpciones;
    bool permutaVersiones;
    TLineas versiones;
    int cantVersiones;
    int indiceVersion;
};

TPermuta::TPermuta() : receptor_(std::make_unique<QObject>()) {}

TPermuta::~TPermuta()
{
    // The program never ends, and a sheet never goes, with a save under way.
    cerrando_ = true;
    for (const auto& g : grabaciones_)
        g.wait();
}

TPermuta::Configuracion TPermuta::Guarda() const
{
    return {total_, permutaReactivos_, permutaOpciones_, permutaVersiones_, versiones_, cantVersiones_,
            indiceVersion_};
}

void TPermuta::Restablece(const Configuracion& c)
{
    total_ = c.total;
    permutaReactivos_ = c.permutaReactivos;
    permutaOpciones_ = c.permutaOpciones;
    permutaVersiones_ = c.permutaVersiones;
    versiones_ = c.versiones;
    cantVersiones_ = c.cantVersiones;
    indiceVersion_ = c.indiceVersion;
}

void TPermuta::Vacia()
{
    posiciones_.clear();
    bloques_.clear();
}

bool TPermuta::LeeGrupo(const TLineas& lineas, std::size_t& i, TRegReactivo& reg) const
{
    if (cantOpciones_ < 0)
        return false;
    const auto opciones = static_cast<std::size_t>(cantOpciones_);
    if (lineas.size() - std::min(i, lineas.size()) < opciones + 4)
        return false;
    ++i;  // the position number is implied by the order
    if (!Entero(lineas[i++], reg.ReactivoBanco))
        return false;
    reg.Opciones.resize(opciones);
    for (std::size_t k = 0; k < opciones; ++k) {
        int v = 0;
        if (!Entero(lineas[i++], v))
            return false;
        reg.Opciones[k] = v - 1;
    }
    return Entero(lineas[i++], reg.Resp) && Entero(lineas[i++], reg.Version);
}

bool TPermuta::LeeHoja(const std::string& archivo)
{
    const Configuracion antes = Guarda();
    datosFicha_.clear();
    Vacia();
    calificado_ = false;
    listo_ = false;
    if (!ExisteArchivo(archivo))
        return false;

    bool leida = false;
    try {
        TLineas& lineas = trabajo_;
        DecryptFromFile(archivo, llave_, lineas);
        leida = [&] {
            if (lineas.size() < 4 || lineas[0] != Cabecera)
                return false;
            int total = 0;
            if (!Entero(lineas[1], total))
                return false;
            total_ = total;
            permutaReactivos_ = lineas[2] == "true";
            permutaOpciones_ = lineas[3] == "true";
            std::size_t i = 4;
            if (total > 0)
                posiciones_.reserve(std::min<std::size_t>(static_cast<std::size_t>(total), lineas.size()));
            for (int n = 0; n < total; ++n) {
                TRegReactivo reg;
                if (!LeeGrupo(lineas, i, reg))
                    return false;
                // The version is taken as written, so that loading the items
                // asks for exactly the files this sheet was drawn with.
                const std::string& version = lineas[i - 1];
                if (std::none_of(versiones_.begin(), versiones_.end(),
                                 [&version](const std::string& v) { return MismoTexto(v, version); }))
                    versiones_.push_back(version);
                posiciones_.push_back(std::move(reg));
            }
            if (lineas.size() - i < 3)
                return false;
            ficha_ = lineas[i];
            numExamen_ = lineas[i + 1];
            minutos_ = lineas[i + 2];
            if (lineas.size() - i > 3)
                datosFicha_ = lineas[i + 3];
            return total > 0;
        }();
    } catch (const std::exception&) {
        leida = false;
    }

    listo_ = leida;
    if (!leida) {
        Vacia();
        Restablece(antes);
        return false;
    }
    indiceVersion_ = 0;
    permutaVersiones_ = versiones_.size() != 1;
    cantVersiones_ = static_cast<int>(versiones_.size());
    return true;
}

// What a save needs of the sheet, copied as it stands when the save is asked
// for; the saving thread builds the file's lines from it, so the caller's
// thread only copies the positions.
struct TPermuta::Instantanea {
    std::vector<TRegReactivo> posiciones;
    int total;
    bool permutaReactivos;
    bool permutaOpciones;
    bool listo;
    int cantOpciones;
    std::string ficha;
    std::string numExamen;
    std::string minutos;
    std::string datosFicha;

    TLineas Lineas() const;
};

TPermuta::Instantanea TPermuta::Toma() const
{
    return {posiciones_, total_, permutaReactivos_, permutaOpciones_, listo_, cantOpciones_,
            ficha_,      numExamen_, minutos_,     datosFicha_};
}

TLineas TPermuta::LineasHoja() const { return Toma().Lineas(); }

TLineas TPermuta::Instantanea::Lineas() const
{
    const int opciones = std::max(cantOpciones, 0);
    TLineas lineas;
    lineas.reserve(8 + static_cast<std::size_t>(std::max(total, 0)) * static_cast<std::size_t>(opciones + 4));
    lineas.emplace_back(Cabecera);
    AgregaNumero(lineas, total);
    lineas.emplace_back(TextoBool(permutaReactivos));
    lineas.emplace_back(TextoBool(permutaOpciones));
    // Positions the sheet does not hold (not Listo, or fewer than Total)
    // are written as the accessors answer for them.
    const int guardadas = listo ? std::min(total, static_cast<int>(posiciones.size())) : 0;
    for (int n = 1; n <= total; ++n) {
        AgregaNumero(lineas, n);
        if (n > guardadas) {
            AgregaNumero(lineas, 0);
            for (int k = 1; k <= opciones; ++k)
                AgregaNumero(lineas, 0);
            AgregaNumero(lineas, 0);
            AgregaNumero(lineas, 0);
            continue;
        }
        const TRegReactivo& reg = posiciones[static_cast<std::size_t>(n - 1)];
        AgregaNumero(lineas, reg.ReactivoBanco);
        for (int k = 1; k <= opciones; ++k)
            AgregaNumero(lineas, k <= static_cast<int>(reg.Opciones.size()) ? reg.Opciones[static_cast<std::size_t>(k - 1)] + 1 : 0);
        AgregaNumero(lineas, reg.Resp);
        AgregaNumero(lineas, reg.Version);
    }
    lineas.push_back(ficha);
    lineas.push_back(numExamen);
    lineas.push_back(minutos);
    lineas.push_back(datosFicha);
    return lineas;
}

bool TPermuta::GrabaHoja(const std::string& archivo, const std::string& ficha, const std::string& numExamen,
                         const std::string& minutos, const std::string& registro)
{
    try {
        // A sheet keeps the applicant number it was first given.
        if (ficha_.empty() || ficha_ == ficha)
            ficha_ = ficha;
        numExamen_ = numExamen;
        minutos_ = minutos;
        datosFicha_ = registro;
        // Runs on this thread, between two events, after the save failed.
        auto informe = [this](const std::string& a, const std::string& error) {
            if (!cerrando_ && OnErrorGrabacion)
                OnErrorGrabacion(a, error);
        };
        auto instantanea = std::make_shared<const Instantanea>(Toma());
        std::shared_future<void> fin = TGrabaThread::Lanza(
            archivo, [instantanea] { return instantanea->Lineas(); }, llave_, receptor_.get(), informe);
        if (!fin.valid())
            return false;
        std::erase_if(grabaciones_, [](const std::shared_future<void>& g) {
            return g.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
        grabaciones_.push_back(std::move(fin));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TPermuta::AsignaFicha(const std::string& ficha, const std::string& numExamen)
{
    ficha_ = ficha;
    numExamen_ = numExamen;
}

int TPermuta::NumReactivo(int n) const
{
    if (!listo_ || n < 1 || n > total_ || n > static_cast<int>(posiciones_.size()))
        return 0;
    return posiciones_[static_cast<std::size_t>(n - 1)].ReactivoBanco;
}

int TPermuta::OpcionReactivo(int n, int k) const
{
    if (!listo_ || n < 1 || n > total_ || n > static_cast<int>(posiciones_.size()) || k < 1 || k > cantOpciones_)
        return -1;
    const auto& opciones = posiciones_[static_cast<std::size_t>(n - 1)].Opciones;
    if (k > static_cast<int>(opciones.size()))
        return -1;
    return opciones[static_cast<std::size_t>(k - 1)];
}

int TPermuta::VersionReactivo(int n) const
{
    if (!listo_ || n < 1 || n > total_ || n > static_cast<int>(posiciones_.size()))
        return 0;
    return posiciones_[static_cast<std::size_t>(n - 1)].Version;
}

int TPermuta::Respuesta(int n) const
{
    if (!listo_ || n < 1 || n > total_ || n > static_cast<int>(posiciones_.size()))
        return 0;
    return posiciones_[static_cast<std::size_t>(n - 1)].Resp;
}

void TPermuta::AsignaRespuesta(int n, int r)
{
    // The bound is the five option buttons of the screen, not CantOpciones.
    if (n < 1 || n > total_ || n > static_cast<int>(posiciones_.size()) || r < 1 || r > 5)
        return;
    posiciones_[static_cast<std::size_t>(n - 1)].Resp = r;
}

bool TPermuta::ImportaRango(int primero, int ultimo, const std::string& archivo)
{
    if (!ExisteArchivo(archivo))
        return false;
    TLineas& lineas = trabajo_;
    try {
        DecryptFromFile(archivo, llave_, lineas);
    } catch (const std::exception&) {
        return false;
    }
    if (lineas.empty() || lineas[0] != Cabecera)
        return false;
    int cuenta = 0;
    if (lineas.size() < 4 || !Entero(lineas[1], cuenta))
        return false;
    permutaReactivos_ = lineas[2] == "true";
    std::size_t i = 4;
    for (int p = 1; p <= cuenta; ++p) {
        TRegReactivo reg;
        if (!LeeGrupo(lineas, i, reg))
            return false;
        if (p >= primero && p <= ultimo) {
            if (p > total_ || p > static_cast<int>(posiciones_.size()))
                return false;
            posiciones_[static_cast<std::size_t>(p - 1)] = std::move(reg);
        }
    }
    return lineas.size() - i >= 3;
}

void TPermuta::SetReactivos(int valor)
{
    if (valor >= 1 && valor <= MaxReactivos && !listo_)
        total_ = valor;
}

void TPermuta::SetArchPerm(const std::string& ruta) { archPerm_ = ExisteArchivo(ruta) ? ruta : std::string(); }

void TPermuta::SetPermutaReactivos(bool valor)
{
    if (!listo_)
        permutaReactivos_ = valor;
}

void TPermuta::SetCantOpciones(int n)
{
    if (n >= 0 && n <= static_cast<int>(TOpciones::Max))
        cantOpciones_ = n;
}

void TPermuta::SetPermutaVersiones(bool valor)
{
    permutaVersiones_ = valor;
    RecuentaVersiones();
}

std::string TPermuta::Versiones() const
{
    // Comma text as the settings write lists: entries that are empty or hold
    // blanks or quotes are quoted.
    std::string texto;
    for (std::size_t i = 0; i < versiones_.size(); ++i) {
        const std::string& e = versiones_[i];
        if (i > 0)
            texto += ',';
        const bool cita =
            e.empty() || std::any_of(e.begin(), e.end(), [](char c) {
                return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == ',';
            });
        if (!cita) {
            texto += e;
            continue;
        }
        texto += '"';
        for (char c : e) {
            if (c == '"')
                texto += '"';
            texto += c;
        }
        texto += '"';
    }
    return texto;
}

void TPermuta::SetVersiones(const std::string& texto)
{
    if (texto.empty())
        return;
    versiones_.clear();
    std::string::size_type inicio = 0;
    for (;;) {
        const auto coma = texto.find(',', inicio);
        if (coma == std::string::npos) {
            if (inicio < texto.size())
                versiones_.push_back(texto.substr(inicio));
            break;
        }
        versiones_.push_back(texto.substr(inicio, coma - inicio));
        inicio = coma + 1;
        if (inicio >= texto.size())
            break;
    }
    RecuentaVersiones();
}

bool TPermuta::SeleccionaVersion(const std::string& nombre)
{
    for (std::size_t i = versiones_.size(); i-- > 0;) {
        if (versiones_[i] == nombre) {
            indiceVersion_ = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

int TPermuta::NumVersion(int i) const
{
    const int indice = permutaVersiones_ ? i - 1 : indiceVersion_;
    if (indice < 0 || indice >= static_cast<int>(versiones_.size()))
        throw std::out_of_range("no version " + std::to_string(indice + 1));
    return EnteroOFalla(versiones_[static_cast<std::size_t>(indice)]);
}

void TPermuta::Resiembra(unsigned etapa)
{
    // One seed from the platform per draw; the stage keeps the records, the
    // blocks and the options of one sheet on separate sequences.
    azar_.seed(semilla_ + etapa * 0x9E3779B9u);
}

int TPermuta::Azar(int limite) { return std::uniform_int_distribution<int>(0, limite - 1)(azar_); }

int BloquesDePermutacion(const TLineas& lineas, std::vector<int>& bloques, std::size_t* malo)
{
    bloques.clear();
    long long suma = 0;
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        const std::string& linea = lineas[i];
        if (linea.empty())
            continue;
        int tamano = 0;
        // A negative block would overlap the one before it and the placement
        // could never finish; a sheet has at most 999 positions.
        if (!Entero(linea, tamano) || tamano < 0 || (suma += tamano) > TPermuta::MaxReactivos) {
            if (malo)
                *malo = i;
            return 0;
        }
        bloques.push_back(tamano);
    }
    if (suma < 1) {
        if (malo)
            *malo = lineas.size();
        return 0;
    }
    return static_cast<int>(suma);
}

bool TPermuta::LeeBloques()
{
    TLineas& lineas = trabajo_;
    try {
        DecryptFromFile(archPerm_, llave_, lineas);
    } catch (const std::exception&) {
        return false;
    }
    const int total = BloquesDePermutacion(lineas, bloques_);
    if (total < 1)
        return false;
    total_ = total;
    return true;
}

bool TPermuta::ConstruyeRegistros()
{
    if (cantOpciones_ < 0 || opcionesRigidas_ < 0 || opcionesRigidas_ > cantOpciones_ || total_ < 1)
        return false;
    Resiembra(1);
    // Every entry the draw may pick must be a version number.
    std::vector<int> numeros;
    const bool sorteaVersion = permutaVersiones_ && versiones_.size() >= 2;
    if (permutaVersiones_) {
        if (versiones_.empty())
            return false;
        const std::size_t cuantas = sorteaVersion ? versiones_.size() : 1;
        for (std::size_t v = 0; v < cuantas; ++v)
            numeros.push_back(EnteroOFalla(versiones_[v]));
    } else {
        if (indiceVersion_ < 0 || indiceVersion_ >= static_cast<int>(versiones_.size()))
            return false;
        numeros.push_back(EnteroOFalla(versiones_[static_cast<std::size_t>(indiceVersion_)]));
    }
    cantVersiones_ = sorteaVersion ? static_cast<int>(versiones_.size()) : 1;

    const auto opciones = static_cast<std::size_t>(cantOpciones_);
    const auto primeraRigida = opciones - static_cast<std::size_t>(opcionesRigidas_);
    posiciones_.assign(static_cast<std::size_t>(total_), TRegReactivo{});
    for (std::size_t i = 0; i < posiciones_.size(); ++i) {
        TRegReactivo& reg = posiciones_[i];
        reg.ReactivoBanco = permutaReactivos_ ? 0 : static_cast<int>(i) + 1;
        reg.Opciones.resize(opciones);
        for (std::size_t k = 0; k < opciones; ++k)
            reg.Opciones[k] = (permutaOpciones_ && k < primeraRigida) ? 0 : static_cast<int>(k);
        reg.Resp = 0;
        reg.Version = sorteaVersion ? numeros[static_cast<std::size_t>(Azar(static_cast<int>(numeros.size())))]
                                    : numeros[0];
    }
    return true;
}

void TPermuta::ColocaBloque(int inicio, int tamano)
{
    if (tamano < 1)
        return;
    // Each item of the block, in order, goes to a position of the block drawn
    // uniformly among those still free: every order of the block is equally
    // likely and no item leaves its block.
    std::vector<int> libres(static_cast<std::size_t>(tamano));
    for (int d = 0; d < tamano; ++d)
        libres[static_cast<std::size_t>(d)] = inicio + d;
    for (int c = inicio; c < inicio + tamano; ++c) {
        const auto j = static_cast<std::size_t>(Azar(static_cast<int>(libres.size())));
        posiciones_[static_cast<std::size_t>(libres[j] - 1)].ReactivoBanco = c;
        libres[j] = libres.back();
        libres.pop_back();
    }
}

bool TPermuta::SorteaOpciones()
{
    if (cantOpciones_ < 0 || opcionesRigidas_ < 0 || opcionesRigidas_ > cantOpciones_)
        return false;
    Resiembra(3);
    const int libres = cantOpciones_ - opcionesRigidas_;
    std::vector<int> ceros(static_cast<std::size_t>(std::max(libres, 0)));
    int factorial = 1;
    for (int i = 2; i <= libres; ++i)
        factorial *= i;
    for (auto& reg : posiciones_) {
        auto& o = reg.Opciones;
        // Values 1..libres-1, in order, each take a place drawn among the free
        // places still holding 0; the place none of them takes shows option
        // 0. The rigid places keep their own index and are never drawn.
        for (int k = 0; k < libres; ++k) {
            o[static_cast<std::size_t>(k)] = 0;
            ceros[static_cast<std::size_t>(k)] = k;
        }
        // One draw below libres! gives all the choices at once, read digit
        // by digit in the mixed radix libres, libres-1, ..., 2: every
        // sequence of choices stays equally likely.
        int sorteo = libres > 1 ? Azar(factorial) : 0;
        int quedan = libres;
        for (int v = 1; v < libres; ++v) {
            const auto j = static_cast<std::size_t>(sorteo % quedan);
            sorteo /= quedan;
            o[static_cast<std::size_t>(ceros[j])] = v;
            ceros[j] = ceros[static_cast<std::size_t>(--quedan)];
        }
        for (int k = libres; k < cantOpciones_; ++k)
            o[static_cast<std::size_t>(k)] = k;
    }
    return true;
}

bool TPermuta::GeneraPermuta()
{
    calificado_ = false;
    listo_ = false;
    Vacia();
    semilla_ = SemillaAleatoria();
    try {
        if (permutaReactivos_) {
            if (!ExisteArchivo(archPerm_)) {
                ShowMessage(W("No se puede leer el archivo de permutaciones  "));
                return false;
            }
            if (!LeeBloques()) {
                archPerm_.clear();
                Vacia();
                return false;
            }
            if (!ConstruyeRegistros()) {
                Vacia();
                return false;
            }
            Resiembra(2);
            int inicio = 1;
            for (int tamano : bloques_) {
                ColocaBloque(inicio, tamano);
                inicio += tamano;
            }
        } else {
            if (total_ < 1) {
                ShowMessage(W("Necesita especificar cuantos reactivos son"));
                return false;
            }
            if (!ConstruyeRegistros()) {
                Vacia();
                return false;
            }
        }
        listo_ = permutaOpciones_ ? SorteaOpciones() : true;
    } catch (const std::exception&) {
        listo_ = false;
    }
    if (!listo_)
        Vacia();
    return listo_;
}
