// Applicant records: exact-key search, the record kept after a failed
// search, and appending to enciphered and plain applicant files.
#include "datafiles/ArchivoCifrado.h"
#include "datafiles/Lineas.h"
#include "datafiles/Texto1252.h"
#include "signin/Fichas.h"
#include "support/PlataformaFalsa.h"
#include "support/Temporal.h"

#include "support/LlamadasConFallas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <cstring>
#include <functional>
#include <grp.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Seven lines for the search cases. The key is the text before the first comma. "sin coma" and
// "456" have no comma, ",vacia" has an empty key, and the last line's second field starts with
// "#". The 789 case below shows that such a field is dropped, so field 2 then reads "07".
const TLineas Archivo = {"0123,CERO", "123,PRIMERO,07", "123,SEGUNDO", "sin coma", "456", ",vacia",
                         "789,#oculto,07,A"};

// One search: the key asked for, whether it must be found, and the expected field 2. A case that
// finds nothing expects "" because every form starts with a fresh TFichas that holds no record
// yet.
struct CasoBusca {
    const char* nombre;
    const char* ficha;
    bool encontrada;
    const char* campo2;
};

class Busca : public ::testing::TestWithParam<CasoBusca> {};

TEST_P(Busca, ComparaLaClaveExactamente)
{
    const CasoBusca& c = GetParam();
    CarpetaTemporal tmp;
    // The same seven lines are searched in both forms. One form is enciphered with key 777. The
    // other is written plainly, with CRLF after every line.
    for (bool cifrado : {true, false}) {
        TFichas f;
        f.Llave = 777;
        f.Encriptado = cifrado;
        const std::string archivo = tmp / (cifrado ? "cifrado.exf" : "plano.exf");
        if (cifrado) {
            EncryptToFile(archivo, 777, Archivo);
        } else {
            std::string texto;
            for (const auto& l : Archivo)
                texto += l + "\r\n";
            EscribeBytes(archivo, texto);
        }
        // The message names the form that failed, since both forms run inside one test.
        EXPECT_EQ(f.Busca(c.ficha, archivo), c.encontrada) << (cifrado ? "enciphered" : "plain");
        EXPECT_EQ(f.Campo(2), c.campo2);
    }
}

// "0123" finds the CERO line and not PRIMERO, so keys are compared as text, not as numbers. "123"
// stops at the first of its two lines. "12" is only a prefix of "123" and finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Claves, Busca,
    ::testing::Values(CasoBusca{"ConCeroALaIzquierdaNoCoincide", "0123", true, "CERO"},
                      CasoBusca{"LaPrimeraDeDosLineasGana", "123", true, "PRIMERO"},
                      CasoBusca{"UnPrefijoNoBasta", "12", false, ""},
                      CasoBusca{"UnaLineaSinComaNoCoincide", "sin coma", false, ""},
                      CasoBusca{"NiSiendoElNumeroEntero", "456", false, ""},
                      CasoBusca{"UnCampoConAlmohadillaSeDescarta", "789", true, "07"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A found record survives two kinds of failed search: a key that is not in the file, and a file
// that does not exist.
TEST(Fichas, UnaBusquedaFallidaConservaElRegistroAnterior)
{
    CarpetaTemporal tmp;
    EncryptToFile(tmp / "f.exf", 5, Archivo);
    TFichas f;
    f.Llave = 5;
    ASSERT_TRUE(f.Busca("123", tmp / "f.exf"));
    EXPECT_FALSE(f.Busca("999", tmp / "f.exf"));
    // A missing file counts as a failed search, and the earlier record stays.
    EXPECT_FALSE(f.Busca("123", tmp / "no-existe.exf"));
    EXPECT_EQ(f.Campo(2), "PRIMERO");
    EXPECT_EQ(f.Registro(), "123,PRIMERO,07");
    // A field number past the record's last field reads as "".
    EXPECT_EQ(f.Campo(9), "");
}

// In plain form, a missing file is created by the first Agrega. Every appended line ends in CRLF,
// and Registro becomes the line just appended.
TEST(Fichas, RegistrarEnUnArchivoPlanoQueNoExisteLoCreaConCrLf)
{
    CarpetaTemporal tmp;
    PlataformaFalsa plataforma;
    TFichas f;
    f.Encriptado = false;
    ASSERT_TRUE(f.Agrega("1234,ANA,07,12/05/2004,0", tmp / "veldrix2.exf"));
    EXPECT_EQ(LeeBytes(tmp / "veldrix2.exf"), "1234,ANA,07,12/05/2004,0\r\n");
    ASSERT_TRUE(f.Agrega("5,LUIS", tmp / "veldrix2.exf"));
    EXPECT_EQ(LeeBytes(tmp / "veldrix2.exf"), "1234,ANA,07,12/05/2004,0\r\n5,LUIS\r\n");
    EXPECT_EQ(f.Registro(), "5,LUIS");
    // PlataformaFalsa collects any message box, so an empty list means none was shown.
    EXPECT_TRUE(plataforma.mensajes.empty());
}

TEST(Fichas, RegistrarEnUnArchivoCifradoLoAgregaAlFinal)
{
    CarpetaTemporal tmp;
    // The file starts with one line under key 99, and the new line is appended under the same key.
    EncryptToFile(tmp / "f.exf", 99, {"1,A"});
    TFichas f;
    f.Llave = 99;
    // The accented name goes through W, as En1252 in the installation helper does for every stored
    // text.
    ASSERT_TRUE(f.Agrega(W("2,JOSÉ"), tmp / "f.exf"));
    TLineas lineas;
    DecryptFromFile(tmp / "f.exf", 99, lineas);
    EXPECT_EQ(lineas, (TLineas{"1,A", W("2,JOSÉ")}));
    // A later search with the same key reaches the appended line.
    EXPECT_TRUE(f.Busca("2", tmp / "f.exf"));
}

// Encriptado is left as constructed here. Unlike the plain case above, a missing file is then not
// created, and Agrega fails.
TEST(Fichas, RegistrarEnUnArchivoCifradoQueNoExisteFallaConSuMensaje)
{
    CarpetaTemporal tmp;
    PlataformaFalsa plataforma;
    TFichas f;
    EXPECT_FALSE(f.Agrega("1,A", tmp / "veldrix2.exf"));
    EXPECT_FALSE(Existe(tmp / "veldrix2.exf"));
    // The records show no box: the window that registers shows this text.
    EXPECT_TRUE(plataforma.mensajes.empty());
    // The error text carries the file's name.
    EXPECT_NE(f.ErrorDeRegistro().find("veldrix2.exf"), std::string::npos);
    // The record was already replaced by the new line.
    EXPECT_EQ(f.Registro(), "1,A");
}

// An empty line is refused even in plain form, where a missing file would otherwise be created.
TEST(Fichas, UnaLineaVaciaNoSeEscribe)
{
    CarpetaTemporal tmp;
    TFichas f;
    f.Encriptado = false;
    EXPECT_FALSE(f.Agrega("", tmp / "f.txt"));
    EXPECT_FALSE(Existe(tmp / "f.txt"));
}

// A line whose key has a CR in it is compared without it, as it reads.
TEST(Fichas, UnaClaveConRetornoSeComparaSinEl)
{
    CarpetaTemporal tmp;
    // Carriage returns are dropped from the line before the key is compared. "1\r23,UNO" is found
    // as "123". "\r45,DOS\r,X" reads back as "45,DOS,X", so CRs after the key go too.
    EncryptToFile(tmp / "f.exf", 5, {"1\r23,UNO", "\r45,DOS\r,X"});
    TFichas f;
    f.Llave = 5;
    ASSERT_TRUE(f.Busca("123", tmp / "f.exf"));
    EXPECT_EQ(f.Registro(), "123,UNO");
    ASSERT_TRUE(f.Busca("45", tmp / "f.exf"));
    EXPECT_EQ(f.Registro(), "45,DOS,X");
    // A key asked for with its CR never matches, since the stored key is compared without it.
    EXPECT_FALSE(f.Busca("1\r23", tmp / "f.exf"));
}

// A large file is read in pieces: records across the pieces' seams, the
// first and the last are all found whole; also where some keys hold a CR,
// which the search must look past.
class ArchivoGrande : public ::testing::TestWithParam<int> {};

TEST_P(ArchivoGrande, SeEncuentraCualquierRegistro)
{
    const int cadaCuantas = GetParam();  // every so many lines a CR inside the key; 0 none
    CarpetaTemporal tmp;
    TLineas guardadas;
    TLineas leidas;
    std::string plano;
    std::vector<std::size_t> inicios;
    // Lines are added until the CRLF text passes 400000 bytes. Keys are six digits from 100000 +
    // i. The run of i % 37 'x' characters varies each line's length, so the 4 KiB seams fall at
    // different places within lines. For example, i = 0 gives "100000,ASPIRANTE 0,07,A".
    for (int i = 0; plano.size() < 400000; ++i) {
        const std::string linea =
            std::to_string(100000 + i) + ",ASPIRANTE " + std::to_string(i) + std::string(i % 37, 'x') + ",07,A";
        leidas.push_back(linea);
        guardadas.push_back(cadaCuantas && i % cadaCuantas == 0 ? linea.substr(0, 2) + "\r" + linea.substr(2) : linea);
        // inicios holds each line's offset in the plain CRLF text, in ascending order, as
        // upper_bound needs.
        inicios.push_back(plano.size());
        plano += guardadas.back() + "\r\n";
    }
    EncryptToFile(tmp / "f.exf", 1234, guardadas);
    // The first and last lines are searched in every case.
    std::vector<std::size_t> buscadas{0, leidas.size() - 1};
    // The lines that hold the bytes around each multiple of 4 KiB.
    for (std::size_t corte = 4096; corte < plano.size(); corte += 4096) {
        // upper_bound finds the first line that starts after corte, and one less gives the line
        // holding that byte. With lines starting at 4080 and 4120, corte 4096 gives the 4080 line,
        // and i + 1 gives the next one.
        const auto i = static_cast<std::size_t>(std::upper_bound(inicios.begin(), inicios.end(), corte) -
                                                inicios.begin()) - 1;
        buscadas.push_back(i);
        buscadas.push_back(i + 1);
    }
    if (cadaCuantas)
        buscadas.push_back(static_cast<std::size_t>(cadaCuantas) * 100);
    TFichas f;
    f.Llave = 1234;
    for (std::size_t i : buscadas) {
        // The key asked for is the six digits of the line without its CR.
        ASSERT_TRUE(f.Busca(leidas[i].substr(0, 6), tmp / "f.exf")) << i;
        ASSERT_EQ(f.Registro(), leidas[i]);
    }
    // No key is two digits long, so "99" fails even though many keys start with "99"-free prefixes
    // of the same length.
    EXPECT_FALSE(f.Busca("99", tmp / "f.exf"));
}

// 0 puts a CR in no key, 50 in every fiftieth key, and 1 in every key.
INSTANTIATE_TEST_SUITE_P(Claves, ArchivoGrande, ::testing::Values(0, 50, 1),
                         [](const auto& info) { return "CrCada" + std::to_string(info.param); });

// A search sees the file as it is now: another workstation may append to it
// or replace it at any time.
struct CasoCambio {
    const char* nombre;
    // This runs between the searches and changes the file on disk.
    void (*cambia)(const std::string& archivo);
};

// Gtest prints the case's name rather than the struct's bytes.
void PrintTo(const CasoCambio& c, std::ostream* os) { *os << c.nombre; }

class ArchivoQueCambia : public ::testing::TestWithParam<CasoCambio> {};

TEST_P(ArchivoQueCambia, LaSiguienteBusquedaVeLoNuevo)
{
    CarpetaTemporal tmp;
    const std::string archivo = tmp / "veldrix2.exf";
    EncryptToFile(archivo, 31, {"1,ANA", "2,LUIS"});
    TFichas f;
    f.Llave = 31;
    // One search that finds a record and one that fails, both before the change. After the change,
    // "3" must be found.
    ASSERT_TRUE(f.Busca("2", archivo));
    ASSERT_FALSE(f.Busca("3", archivo));
    GetParam().cambia(archivo);
    ASSERT_TRUE(f.Busca("3", archivo));
    EXPECT_EQ(f.Campo(2), "EVA");
}

INSTANTIATE_TEST_SUITE_P(
    Cambios, ArchivoQueCambia,
    ::testing::Values(
        CasoCambio{"OtraEstacionAgregaUnRegistro",
                   [](const std::string& a) { AppendLineToFile(a, 31, "3,EVA"); }},
        CasoCambio{"SeReemplazaPorOtro",
                   [](const std::string& a) { EncryptToFile(a, 31, {"1,ANA", "3,EVA"}); }},
        // Same size, same node: only the modification time tells.
        CasoCambio{"SeReescribeEnSuLugarDelMismoTamano",
                   [](const std::string& a) {
                       // "1,ANAS" plus "3,EVA" has as many characters as "1,ANA" plus "2,LUIS".
                       // The assertion checks that the enciphered bytes have the same length too.
                       const std::string nuevo = EncryptLines(31, {"1,ANAS", "3,EVA"});
                       ASSERT_EQ(nuevo.size(), LeeBytes(a).size());
                       // The file is opened without O_TRUNC and written at offset 0. It is
                       // rewritten in place, keeping its node and size.
                       const int fd = ::open(a.c_str(), O_WRONLY);
                       ASSERT_EQ(::pwrite(fd, nuevo.data(), nuevo.size(), 0), static_cast<ssize_t>(nuevo.size()));
                       // The access time is left alone, and the modification time is set to a
                       // fixed 1000000000 seconds.
                       const timespec veces[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
                       ASSERT_EQ(::futimens(fd, veces), 0);
                       ::close(fd);
                   }}),
    [](const auto& info) { return std::string(info.param.nombre); });

// With key 32 the bytes decipher to other text, and in plain form they are read as they are.
// Neither reading finds "1", which the first key did find.
TEST(Fichas, OtraLlaveLeeElArchivoOtraVez)
{
    CarpetaTemporal tmp;
    EncryptToFile(tmp / "f.exf", 31, {"1,ANA"});
    TFichas f;
    f.Llave = 31;
    ASSERT_TRUE(f.Busca("1", tmp / "f.exf"));
    f.Llave = 32;
    EXPECT_FALSE(f.Busca("1", tmp / "f.exf"));
    f.Encriptado = false;
    EXPECT_FALSE(f.Busca("1", tmp / "f.exf"));
}

// A registration adds the bytes a rewrite of the whole file would give, and
// leaves the lines of the file followed by the new one, whatever way the
// file ends.
struct CasoAgrega {
    const char* nombre;
    bool cifrado;
    std::string plano;  // the file's bytes before enciphering
    // Where this is false, only the lines read back are compared, not the file's bytes.
    bool mismosBytes;   // a rewrite gives exactly these bytes
};

void PrintTo(const CasoAgrega& c, std::ostream* os) { *os << c.nombre; }

class AgregaAlFinal : public ::testing::TestWithParam<CasoAgrega> {};

TEST_P(AgregaAlFinal, DejaLasLineasDelArchivoYLaNueva)
{
    const CasoAgrega& c = GetParam();
    constexpr unsigned Llave = 0xA5A5;
    CarpetaTemporal tmp;
    const std::string archivo = tmp / "veldrix2.exf";
    // The enciphered case hands the whole of plano to EncryptLines as one element. antes is what
    // SplitLines reads from the same bytes.
    EscribeBytes(archivo, c.cifrado ? EncryptLines(Llave, {c.plano}) : c.plano);
    TLineas antes;
    SplitLines(c.plano, antes);
    PlataformaFalsa plataforma;
    TFichas f;
    f.Llave = Llave;
    f.Encriptado = c.cifrado;
    const std::string linea = W("9,JOSÉ,07,A,12/05/2004,0");
    ASSERT_TRUE(f.Agrega(linea, archivo));
    EXPECT_TRUE(plataforma.mensajes.empty());

    // The expected lines are the file's earlier lines plus the new one, whichever way the file
    // ended.
    TLineas esperadas = antes;
    esperadas.push_back(linea);
    TLineas despues;
    if (c.cifrado)
        DecryptFromFile(archivo, Llave, despues);
    else
        SplitLines(LeeBytes(archivo), despues);
    EXPECT_EQ(despues, esperadas);
    if (c.mismosBytes) {
        std::string reescrito;
        for (const auto& l : esperadas)
            reescrito += l + "\r\n";
        EXPECT_EQ(LeeBytes(archivo), c.cifrado ? EncryptLines(Llave, esperadas) : reescrito);
    }
    // The appended record is found again by its key.
    ASSERT_TRUE(f.Busca("9", archivo));
    EXPECT_EQ(f.Registro(), linea);
}

INSTANTIATE_TEST_SUITE_P(
    Formas, AgregaAlFinal,
    ::testing::Values(CasoAgrega{"Cifrado", true, "1,ANA\r\n2,LUIS", true},
                      CasoAgrega{"CifradoVacio", true, "", true},
                      CasoAgrega{"CifradoConSaltoAlFinal", true, "1,ANA\r\n", true},
                      CasoAgrega{"CifradoConLineaVaciaAlFinal", true, "1,ANA\r\n\r\n", true},
                      CasoAgrega{"CifradoConRetornoSueltoAlFinal", true, "1,ANA\r", false},
                      CasoAgrega{"CifradoSoloRetornos", true, "\r\r", false},
                      CasoAgrega{"CifradoConSaltoSinRetorno", true, "1,ANA\n", false},
                      CasoAgrega{"Plano", false, "1,ANA\r\n2,LUIS\r\n", true},
                      CasoAgrega{"PlanoSinSaltoAlFinal", false, "1,ANA\r\n2,LUIS", true},
                      CasoAgrega{"PlanoVacio", false, "", true}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A registration that cannot be written leaves the file as it was: nothing
// half-written that the next record's cipher state would start from.
struct CasoFallaAgrega {
    const char* nombre;
    // Which call fails.
    LlamadasConFallas::Llamada llamada;
    // The errno it fails with.
    int error;
    // Which call of that kind fails, counting from 1.
    int vez;
    std::size_t corte;  // a short first write of this many bytes
};

void PrintTo(const CasoFallaAgrega& c, std::ostream* os) { *os << c.nombre; }

class AgregaQueFalla : public ::testing::TestWithParam<CasoFallaAgrega> {};

TEST_P(AgregaQueFalla, DejaElArchivoComoEstabaYAvisa)
{
    const CasoFallaAgrega& c = GetParam();
    CarpetaTemporal tmp;
    const std::string archivo = tmp / "veldrix2.exf";
    EncryptToFile(archivo, 8, {"1,ANA", "2,LUIS"});
    const std::string antes = LeeBytes(archivo);
    PlataformaFalsa plataforma;
    std::string error;
    {
        // Kept in its own block, so disco is destroyed before the registration further down.
        LlamadasConFallas disco;
        disco.Falla(c.llamada, c.error, c.vez);
        if (c.corte > 0)
            disco.Corta(c.corte, 1);
        TFichas f;
        f.Llave = 8;
        EXPECT_FALSE(f.Agrega("3,EVA,07,A,12/05/2004,0", archivo));
        error = f.ErrorDeRegistro();
    }
    // The file's bytes are unchanged, and the error names the errno's strerror text.
    EXPECT_EQ(LeeBytes(archivo), antes);
    EXPECT_TRUE(plataforma.mensajes.empty());
    EXPECT_NE(error.find(std::strerror(c.error)), std::string::npos) << error;
    // The next registration goes on from the file as it was.
    TFichas f;
    f.Llave = 8;
    // The later append deciphers to exactly three lines, so nothing of the failed attempt is left
    // in the file.
    ASSERT_TRUE(f.Agrega("3,EVA", archivo));
    TLineas lineas;
    DecryptFromFile(archivo, 8, lineas);
    EXPECT_EQ(lineas, (TLineas{"1,ANA", "2,LUIS", "3,EVA"}));
}

// The cases are: a 5-byte short first write followed by ENOSPC on the second write; EIO on the
// first write; EIO on the flush to disk; and EACCES on open.
INSTANTIATE_TEST_SUITE_P(
    Seam, AgregaQueFalla,
    ::testing::Values(
        CasoFallaAgrega{"EscrituraCortaYDiscoLleno", LlamadasConFallas::Llamada::Escribe, ENOSPC, 2, 5},
        CasoFallaAgrega{"EscrituraConEio", LlamadasConFallas::Llamada::Escribe, EIO, 1, 0},
        CasoFallaAgrega{"VaciadoConEio", LlamadasConFallas::Llamada::SincronizaArchivo, EIO, 1, 0},
        CasoFallaAgrega{"NoSePuedeAbrir", LlamadasConFallas::Llamada::Abre, EACCES, 1, 0}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Runs `paso` in a process of its own as a user without privileges (root
// drops to nobody); answers whether it exited with 0.
bool EnOtroProcesoSinPrivilegios(const std::function<bool()>& paso)
{
    const pid_t hijo = ::fork();
    // When fork fails, no child exists and the step counts as failed.
    if (hijo < 0)
        return false;
    if (hijo == 0) {
        // As root, the child drops its supplementary groups, then its group IDs, then its user
        // IDs, all to 65534. The group must change while the process still has the privilege to
        // change it. Any refusal exits with 3.
        if (::getuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
                                ::setresuid(65534, 65534, 65534) != 0))
            ::_exit(3);
        ::_exit(paso() ? 0 : 1);
    }
    int estado = 0;
    // The result is true only for a normal exit with 0. A signal, or an exit of 1 or 3, gives
    // false.
    return ::waitpid(hijo, &estado, 0) == hijo && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

// A lab may let the applicant file be written without letting the program
// folder be: a registration touches nothing but that file.
TEST(Fichas, RegistrarSoloNecesitaPoderEscribirElArchivo)
{
    CarpetaTemporal tmp;
    const std::string carpeta = tmp / "programa";
    const std::string archivo = carpeta + "/veldrix2.exf";
    ASSERT_EQ(::mkdir(carpeta.c_str(), 0755), 0);
    EncryptToFile(archivo, 77, {"1,ANA"});
    // The file is writable by any user. The temporary folder is opened to 0755 so the other user
    // can reach the program folder.
    ASSERT_EQ(::chmod(archivo.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(tmp.Ruta().c_str(), 0755), 0);
    // Without root the folder itself is made read-only; with root it stays
    // root's own and the registration runs as nobody.
    if (::getuid() != 0) {
        // Only a non-root run can close the folder this way. Root would ignore the mode, so with
        // root the drop to 65534 is what denies the write.
        ASSERT_EQ(::chmod(carpeta.c_str(), 0555), 0);
    }

    const bool hecho = EnOtroProcesoSinPrivilegios([&] {
        PlataformaFalsa plataforma;
        // First show that the folder really is closed to this user.
        if (::access(carpeta.c_str(), W_OK) == 0)
            return false;
        TFichas f;
        f.Llave = 77;
        return f.Agrega("2,LUIS,07,A,12/05/2004,0", archivo) && f.ErrorDeRegistro().empty();
    });
    ::chmod(carpeta.c_str(), 0755);
    ASSERT_TRUE(hecho);
    // The file must equal a fresh encipherment of both lines.
    EXPECT_EQ(LeeBytes(archivo), EncryptLines(77, {"1,ANA", "2,LUIS,07,A,12/05/2004,0"}));
    std::vector<std::string> nombres;
    for (const auto& e : std::filesystem::directory_iterator(carpeta))
        nombres.push_back(e.path().filename().string());
    // Registering left no other file, temporary or otherwise, in the folder.
    EXPECT_EQ(nombres, std::vector<std::string>{"veldrix2.exf"});
}

// Two workstations registering into one shared enciphered applicant file at
// the same moment: every record reads back whole.
TEST(Fichas, DosProcesosQueRegistranALaVezNoSeMezclan)
{
    CarpetaTemporal tmp;
    const std::string archivo = tmp / "veldrix2.exf";
    EncryptToFile(archivo, 4242, {"0,INICIO"});
    constexpr int Cada = 200;
    int tubo[2];
    // The pipe is the start gate. Each child blocks on read until every write end is closed.
    ASSERT_EQ(::pipe(tubo), 0);
    std::vector<pid_t> hijos;
    for (int p = 1; p <= 2; ++p) {
        const pid_t hijo = ::fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            // Both start when the parent says so.
            ::close(tubo[1]);
            char c;
            // A read that returns anything but 0 (end of file) means the gate failed, and the
            // child exits with 2.
            if (::read(tubo[0], &c, 1) != 0)
                ::_exit(2);
            PlataformaFalsa plataforma;
            TFichas f;
            f.Llave = 4242;
            // The children use distinct keys: 1000 to 1199 for the first and 2000 to 2199 for the
            // second.
            for (int i = 0; i < Cada; ++i) {
                const std::string linea = std::to_string(p * 1000 + i) + ",ASPIRANTE " + std::to_string(p) +
                                          " NUMERO " + std::to_string(i) + ",07,A,12/05/2004,0";
                if (!f.Agrega(linea, archivo))
                    ::_exit(1);
            }
            ::_exit(0);
        }
        hijos.push_back(hijo);
    }
    ::close(tubo[0]);
    ::close(tubo[1]);
    for (pid_t h : hijos) {
        int estado = 0;
        ASSERT_EQ(::waitpid(h, &estado, 0), h);
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    }
    TLineas lineas;
    DecryptFromFile(archivo, 4242, lineas);
    // The size check catches lost or duplicated lines. The set comparison ignores the order in
    // which the two children's lines interleave.
    ASSERT_EQ(lineas.size(), 1u + 2 * Cada);
    EXPECT_EQ(lineas[0], "0,INICIO");
    std::set<std::string> esperadas;
    for (int p = 1; p <= 2; ++p)
        for (int i = 0; i < Cada; ++i)
            esperadas.insert(std::to_string(p * 1000 + i) + ",ASPIRANTE " + std::to_string(p) + " NUMERO " +
                             std::to_string(i) + ",07,A,12/05/2004,0");
    EXPECT_EQ(std::set<std::string>(lineas.begin() + 1, lineas.end()), esperadas);
}

// Lines a hostile registration could hand over, whatever the window let
// through: none reaches the file, and the record found before stays.
struct CasoRehusado {
    const char* nombre;
    std::string linea;
    // Text that the error message must contain, run through W.
    const char* motivo;
};

void PrintTo(const CasoRehusado& c, std::ostream* os) { *os << c.nombre; }

class Rehusa : public ::testing::TestWithParam<CasoRehusado> {};

TEST_P(Rehusa, UnaLineaQueFalsificariaAlgoNoSeEscribe)
{
    const CasoRehusado& c = GetParam();
    CarpetaTemporal tmp;
    PlataformaFalsa plataforma;
    const std::string archivo = tmp / "veldrix2.exf";
    // One plain record is searched first, so Registro is set. A refused line must leave both the
    // file and that record unchanged. This differs from the missing-file case above, where the
    // record was replaced.
    EscribeBytes(archivo, "8450,ANA,07,A,12/05/2004,0\r\n");
    TFichas f;
    f.Encriptado = false;
    ASSERT_TRUE(f.Busca("8450", archivo));
    EXPECT_FALSE(f.Agrega(c.linea, archivo));
    EXPECT_EQ(LeeBytes(archivo), "8450,ANA,07,A,12/05/2004,0\r\n");
    EXPECT_EQ(f.Registro(), "8450,ANA,07,A,12/05/2004,0");
    EXPECT_TRUE(plataforma.mensajes.empty());
    // The error starts with the file's name followed by ": ".
    EXPECT_NE(f.ErrorDeRegistro().find("veldrix2.exf: "), std::string::npos);
    EXPECT_NE(f.ErrorDeRegistro().find(W(c.motivo)), std::string::npos) << f.ErrorDeRegistro();
}

// The refused lines are: one with a CRLF that would make two records; control characters; field 2
// starting with "#", which a search drops; a key with a path separator; ".." as the key; and an
// empty key.
INSTANTIATE_TEST_SUITE_P(
    Lineas, Rehusa,
    ::testing::Values(CasoRehusado{"UnNombreConCrLfYOtroAspirante", "8451,Z\r\n8452,05,B,12/05/2004,0", "control"},
                      CasoRehusado{"UnNumeroConSohYTab", "8\x01\t40,ANA,07,12/05/2004,0", "control"},
                      CasoRehusado{"UnNombreQueEmpiezaConAlmohadilla", "8453,#ANA,07,12/05/2004,0", "campo 2"},
                      CasoRehusado{"UnNumeroQueSubeDeCarpeta", "../../x,ANA,07,12/05/2004,0", "separador"},
                      CasoRehusado{"UnNumeroConPuntoPunto", "..,ANA,07,12/05/2004,0", "\"..\""},
                      CasoRehusado{"UnNumeroVacio", ",ANA,07,12/05/2004,0", "ficha"}),
    [](const auto& info) { return std::string(info.param.nombre); });

}
