// Writing an import all or nothing: a rename that fails half-way puts back
// everything renamed before it, and a disk that fills up while the new
// contents are staged changes nothing at all.
#include "ApoyoImporta.h"

#include "tools/ImportaEscritura.h"
#include "tools/Orden.h"

#include <QBuffer>
#include <QImage>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(ImportaEscritura, AFailedRenamePutsBackEveryFileRenamedBeforeIt)
{
    CarpetaTemporal tmp;
    fs::create_directories(tmp / "Datos");
    EscribeBytes(tmp / "Datos/veldrix7.exf", "1,6,Lectura\n");
    EscribeBytes(tmp / "Datos/veldrix5.exf", "perm.exf,6,LECT?.exf\n");
    // Two new files and two replacements of existing files, in the order they are written.
    const std::vector<TArchivoNuevo> archivos = {
        {tmp / "Datos/E2S1V1.exf", "I1\n"},
        {tmp / "Datos/veldrix7.exf", "1,6,Lectura\n2,1,Nueva\n"},
        {tmp / "Datos/E2S1R1.jpg", "jpeg"},
        {tmp / "Datos/veldrix5.exf", "perm.exf,6,LECT?.exf\nE2PERM.exf,1,E2S1V?.exf\n"},
    };
    const auto antes = Contenido(tmp.Ruta());
    // falla picks which of the four staging renames fails. Only renames of ".nuevo-" names are
    // counted, so renames that put files back are never made to fail.
    for (int falla = 1; falla <= 4; ++falla) {
        SCOPED_TRACE(falla);
        int llamadas = 0;
        const TRenombra renombra = [&](const std::string& de, const std::string& a, std::string& error) {
            // Renames that put things back always work.
            if (de.find(".nuevo-") != std::string::npos && ++llamadas == falla) {
                error = "Input/output error";
                return false;
            }
            // Every other rename goes to the real file system.
            return RenombraSistema(de, a, error);
        };
        std::string fallo;
        try {
            EscribeTodoONada(archivos, renombra);
        } catch (const Fallo& f) {
            fallo = f.texto;
        }
        EXPECT_NE(fallo.find("Input/output error; everything written before it was put back"), std::string::npos)
            << fallo;
        // No hidden staging file or old content is left behind either.
        EXPECT_EQ(Contenido(tmp.Ruta()), antes);
    }
    // With the real rename, all four files are written; the two new ones raise the count by 2.
    EscribeTodoONada(archivos);
    EXPECT_EQ(LeeBytes(tmp / "Datos/veldrix5.exf"), archivos[3].bytes);
    EXPECT_EQ(LeeBytes(tmp / "Datos/E2S1R1.jpg"), "jpeg");
    EXPECT_EQ(Contenido(tmp.Ruta()).size(), antes.size() + 2);
}

// The source folder on a small disk of its own: the picture does not fit.
TEST(ImportaEscritura, AFullDiskChangesNothingInTheSourceFolder)
{
    CarpetaTemporal tmp;
    const std::string punto = tmp / "disco";
    // The tmpfs gets its own mount point under the temporary folder, with room for only 96 KiB.
    ASSERT_EQ(::mkdir(punto.c_str(), 0755), 0);
    ASSERT_EQ(::mount("tmpfs", punto.c_str(), "tmpfs", 0, "size=96k"), 0)
        << "a small disk of its own needs root (mount tmpfs): " << std::strerror(errno);
    struct Desmonta {
        std::string p;
        // MNT_DETACH unmounts on leaving the scope, even when a later assertion fails, while files
        // may still be open.
        ~Desmonta() { ::umount2(p.c_str(), MNT_DETACH); }
    } desmonta{punto};
    const std::string src = punto + "/fuentes/";
    FuentesDeDemo(src);

    // A picture of noise, which no JPEG makes small.
    QImage ruido(400, 400, QImage::Format_RGB32);
    // A fixed seed makes the noise, and so the test, the same on every run.
    std::uint32_t x = 12345;
    for (int y = 0; y < ruido.height(); ++y)
        for (int i = 0; i < ruido.width(); ++i)
            ruido.setPixel(i, y, (x = x * 1103515245u + 12345u) >> 8);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    ASSERT_TRUE(ruido.save(&b, "PNG"));
    // A one-question Moodle XML quiz whose text shows the picture, embedded in base64 and referred
    // to through @@PLUGINFILE@@.
    const std::string moodle = tmp / "ruido.xml";
    EscribeBytes(moodle, "<quiz><question type=\"multichoice\"><name><text>Ruido</text></name>"
                         "<questiontext format=\"html\"><text><![CDATA[<p>Mira.</p><img src=\"@@PLUGINFILE@@/r.png\">]]>"
                         "</text><file name=\"r.png\" encoding=\"base64\">" +
                             png.toBase64().toStdString() +
                             "</file></questiontext><answer fraction=\"100\"><text>a</text></answer>"
                             "<answer fraction=\"0\"><text>b</text></answer><answer fraction=\"0\"><text>c</text>"
                             "</answer><answer fraction=\"0\"><text>d</text></answer></question></quiz>");
    const auto antes = Contenido(src);
    const Resultado r = Ejecuta({"importa", src, moodle});
    EXPECT_EQ(r.estado, 1) << r.salida;
    // The failure must name the disk-full error and state that the sources were not changed.
    EXPECT_NE(r.errores.find(std::strerror(ENOSPC)), std::string::npos) << r.errores;
    EXPECT_NE(r.errores.find("nothing was changed"), std::string::npos) << r.errores;
    EXPECT_EQ(Contenido(src), antes);
}

// What a killed import leaves: only its own hidden names, only of a process
// that is gone, and never the last copy of an old content.
TEST(ImportaEscritura, LeftoversOfADeadImportAreRemovedButNoOldContentIsLost)
{
    // A process that has surely ended.
    const pid_t muerto = ::fork();
    ASSERT_GE(muerto, 0);
    if (muerto == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(muerto, nullptr, 0), muerto);
    const std::string m = std::to_string(muerto), vivo = std::to_string(::getpid());

    CarpetaTemporal tmp;
    const std::string d = tmp / "Datos/";
    fs::create_directories(d);
    EscribeBytes(d + "veldrix7.exf", "viejo\n");
    EscribeBytes(d + "veldrix5.exf", "nuevo\n");
    // The hard link means this old copy of veldrix7.exf is a second name for its current content,
    // so removing it loses nothing.
    fs::create_hard_link(d + "veldrix7.exf", d + ".veldrix7.exf.anterior-" + m + "-2");
    // veldrix5.exf already holds new content, so this old copy is the only one left of what came
    // before.
    EscribeBytes(d + ".veldrix5.exf.anterior-" + m + "-3", "el de antes\n");
    EscribeBytes(d + ".E2S1V1.exf.nuevo-" + m + "-1", "I1\n");
    EscribeBytes(d + ".E2PERM.exf.nuevo-" + m + "-4.tmp-a1B2c3", "2\n");
    // Leftovers of the running process, a name whose pid is not a number, and the suffix
    // ".tmp-demasiado" are not treated as leftovers; the ".tmp-a1B2c3" suffix is.
    EscribeBytes(d + ".E2S1V2.exf.nuevo-" + vivo + "-1", "I1\n");
    EscribeBytes(d + ".oculto.nuevo-x-1", "?");
    EscribeBytes(d + ".veldrix3.exf.nuevo-" + m + "-1.tmp-demasiado", "?");

    // The expected list is in byte order, so RestosDeEscritura must return its results sorted by
    // name.
    std::vector<std::string> nombres;
    for (const TResto& r : RestosDeEscritura(d))
        nombres.push_back(r.nombre + (r.anterior ? " anterior de " : " nuevo de ") + r.destino);
    EXPECT_EQ(nombres, (std::vector<std::string>{
                           ".E2PERM.exf.nuevo-" + m + "-4.tmp-a1B2c3 nuevo de E2PERM.exf",
                           ".E2S1V1.exf.nuevo-" + m + "-1 nuevo de E2S1V1.exf",
                           ".veldrix5.exf.anterior-" + m + "-3 anterior de veldrix5.exf",
                           ".veldrix7.exf.anterior-" + m + "-2 anterior de veldrix7.exf",
                       }));

    std::vector<std::string> guardados;
    // QuitaRestos returns the names it removed and puts the ones it had to keep in guardados.
    const std::vector<std::string> quitados = QuitaRestos(d, guardados);
    EXPECT_EQ(quitados, (std::vector<std::string>{".E2PERM.exf.nuevo-" + m + "-4.tmp-a1B2c3",
                                                  ".E2S1V1.exf.nuevo-" + m + "-1",
                                                  ".veldrix7.exf.anterior-" + m + "-2"}));
    // veldrix5.exf was already replaced: its old content is kept.
    EXPECT_EQ(guardados, std::vector<std::string>{".veldrix5.exf.anterior-" + m + "-3"});
    // veldrix7.exf must still be readable after its second name is removed.
    EXPECT_EQ(LeeBytes(d + "veldrix7.exf"), "viejo\n");
    std::set<std::string> quedan;
    // Every other name must remain: the kept old copy, the live process's file and the names that
    // are not leftovers.
    for (const auto& e : fs::directory_iterator(d))
        quedan.insert(e.path().filename().string());
    EXPECT_EQ(quedan, (std::set<std::string>{"veldrix5.exf", "veldrix7.exf", ".veldrix5.exf.anterior-" + m + "-3",
                                             ".E2S1V2.exf.nuevo-" + vivo + "-1", ".oculto.nuevo-x-1",
                                             ".veldrix3.exf.nuevo-" + m + "-1.tmp-demasiado"}));
}

}
