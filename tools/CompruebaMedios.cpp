// quentil-exf check, what an item shows beside its text: the reading text,
// the picture or the clip its header names.
#include "CompruebaComun.h"

#include "controls/CargaJpeg.h"
#include "datafiles/BuscaArchivo.h"
#include "datafiles/MyStringData.h"
#include "exam/Reactivo.h"
#include "platform/PlataformaQt.h"

#include <QImage>
#include <QImageReader>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace comprueba {

namespace {

// A picture wider than 200 pixels stands at the left of the wide layout's
// frame (325 pixels into the exam's panel), one up to 200 pixels over
// the classic frame, and either from 10 pixels below the panel's top
// when it is 400 or more high: what lies past the panel's 639 x 513 is
// not shown.
constexpr int AnchoQueCabe = 639 - 325;
// With both offsets the room is 314 x 503 pixels, the size that Cabe measures every decoded
// picture against and names in its warning.
constexpr int AltoQueCabe = 513 - 10;

}

// Field 5 of an item header: its reading text or its picture or clip.
void TComprobacion::Medio(const std::string& rel, std::size_t linea, const std::string& cabecera)
{
    TMyStringData campos;
    campos.Separa(cabecera, ',');
    const std::string nombre = campos.Campo(5);
    // An empty field 5 means the item has nothing beside its text, so there is nothing to check.
    if (nombre.empty())
        return;
    // A name that is too long is reported with its cut form and checked no further, so one header
    // yields at most one message about its medium.
    if (nombre.size() > TReactivo::LargoNombre) {
        inf_.Error(rel, linea,
                   "the file name " + Q(nombre) + " is longer than " + N(TReactivo::LargoNombre) +
                       " characters: the program cuts it to " + Q(nombre.substr(0, TReactivo::LargoNombre)));
        return;
    }
    if (!NombreAbrible(nombre)) {
        inf_.Error(rel, linea,
                   "the file name " + Q(nombre) +
                       " cannot be opened by the program: name files with ASCII letters and digits, \"/\" "
                       "between folders");
        return;
    }
    // Reading texts are only looked for under Datos in the tree and tested for emptiness. They
    // never reach the extension checks below.
    if (TReactivo::EsArchivoTexto(nombre)) {
        const std::string texto = Datos + nombre;
        if (!Arbol().Existe(texto)) {
            inf_.Error(rel, linea,
                       "the reading text " + U(texto) + " is missing: showing this item stops with an error box" +
                           Pista(texto));
            return;
        }
        if (const TLineas* lineas = Dato(texto); lineas && lineas->empty() && vistos_.insert(texto).second)
            inf_.Aviso(texto, 0, "is empty");
        return;
    }
    // The exam window decides by the extension of the file-name part.
    const auto barra = nombre.find_last_of('/');
    const auto punto = nombre.find_last_of('.');
    // A dot counts only after the last slash. "img.v2/foto" has its dot at 3 and its slash at 6,
    // so it has no extension. "fotos/a.jpg" yields ".JPG" once upper-cased.
    const std::string extension = punto == std::string::npos || (barra != std::string::npos && punto < barra)
                                      ? std::string()
                                      : MayusculasAscii(nombre.substr(punto));
    if (extension.empty()) {
        // Without an extension, only names holding "_JPG" are tried as carried pictures. Any other
        // such name is just a warning.
        if (nombre.find("_JPG") == std::string::npos) {
            inf_.Aviso(rel, linea,
                       Q(nombre) + " has no extension and is not a picture the program carries: the item shows "
                                   "nothing for it");
            return;
        }
        QImage imagen;
        // CargaImagen is given the bare name, not a path in the tree. Its failure is an error,
        // unlike the warning above.
        if (!CargaImagen(QString::fromLatin1(nombre.c_str()), imagen))
            inf_.Error(rel, linea,
                       Q(nombre) + " is not a picture the program carries: the item shows an empty picture");
        return;
    }
    // The extension arrives in capitals, so ".jpg" and ".Jpg" both match ".JPG" there.
    ArchivoDeMedio(rel, linea, nombre, extension);
}

// A picture or clip named with its extension (`extension`, in capitals).
void TComprobacion::ArchivoDeMedio(const std::string& rel, std::size_t linea, const std::string& nombre,
                                   const std::string& extension)
{
    if (extension != ".JPG" && extension != ".BMP" && extension != ".WAV") {
        inf_.Error(rel, linea,
                   "the program shows nothing for a " + Q(extension) +
                       " file: pictures are .jpg or .bmp, clips .wav");
        return;
    }
    const bool clip = extension == ".WAV";
    // ec absorbs filesystem errors, so a path that cannot be examined counts as missing.
    const std::string ruta = BuscaArchivo(Arbol().Raiz() + Datos, nombre);
    std::error_code ec;
    if (!fs::is_regular_file(ruta, ec)) {
        inf_.Error(rel, linea,
                   std::string(clip ? "the clip " : "the picture ") + U(Datos + nombre) + " is missing: " +
                       (clip ? "playing it says \"No se localiza archivo de audio\""
                             : "showing this item stops with an error box"));
        return;
    }
    const std::string hallado = ruta.substr(Arbol().Raiz().size());
    // Names that BuscaArchivo resolves to the same file are checked once. vistos_ is shared with
    // the reading-text check above.
    if (!vistos_.insert(hallado).second)
        return;
    if (clip) {
        std::ifstream archivo(ruta, std::ios::binary);
        char cabeza[12] = {};
        archivo.read(cabeza, sizeof cabeza);
        // A clip passes when 12 bytes are read and hold "RIFF" at offset 0 and "WAVE" at offset 8.
        // A shorter file fails the gcount test, and nothing past the header is examined.
        if (archivo.gcount() != sizeof cabeza || std::string(cabeza, 4) != "RIFF" ||
            std::string(cabeza + 8, 4) != "WAVE")
            inf_.Aviso(hallado, 0, "does not begin like a WAV file: the clip may not play");
        return;
    }
    QImage imagen;
    // A picture that decodes is measured against the room. One that does not gets exactly one
    // error saying why.
    if (CargaArchivoImagen(RutaAQString(ruta), imagen)) {
        Cabe(hallado, imagen.size());
        return;
    }
    // QImageReader reads only the header's size, so an oversized JPEG's size is known even though
    // decoding failed. An unreadable size is invalid (-1 x -1), its product stays tiny, and the
    // generic message follows.
    const QSize tamano = QImageReader(RutaAQString(ruta)).size();
    // The qint64 product keeps large sizes from overflowing int: 50000 x 50000 is 2.5 billion.
    if (extension == ".JPG" && qint64(tamano.width()) * tamano.height() > PixelesMaximosJpeg)
        inf_.Error(hallado, 0,
                   "is " + std::to_string(tamano.width()) + " x " + std::to_string(tamano.height()) +
                       " pixels, more than the 4096 x 4096 the program decodes: showing its item stops "
                       "with an error box");
    else
        inf_.Error(hallado, 0,
                   std::string("does not decode as a ") + (extension == ".JPG" ? "JPEG" : "BMP") +
                       " picture: showing its item stops with an error box");
}

void TComprobacion::Cabe(const std::string& archivo, QSize tamano)
{
    const int sobraAncho = tamano.width() - AnchoQueCabe;
    // Positive values are the pixels past the room: a 400 x 600 picture gives 86 and 97.
    const int sobraAlto = tamano.height() - AltoQueCabe;
    if (sobraAncho <= 0 && sobraAlto <= 0)
        return;
    std::string cortes;
    if (sobraAncho > 0)
        cortes = "its right " + std::to_string(sobraAncho) + " pixels";
    // This joins the two parts into "its right 86 pixels and its bottom 97 pixels". With only the
    // height over, it gives "its bottom 97 pixels".
    if (sobraAlto > 0)
        cortes += std::string(cortes.empty() ? "its" : " and its") + " bottom " + std::to_string(sobraAlto) +
                  " pixels";
    inf_.Aviso(archivo, 0,
               "is " + std::to_string(tamano.width()) + " x " + std::to_string(tamano.height()) +
                   " pixels: the exam window has room for " + std::to_string(AnchoQueCabe) + " x " +
                   std::to_string(AltoQueCabe) + ", so " + cortes + " are cut off");
}

}
