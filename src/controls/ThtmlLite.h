// The HTML view every formatted text of the program is shown in: items,
// options, reading texts, instructions, applicant data, results, legends and
// help. A QTextBrowser with the properties the window layouts set; every
// text it loads (Windows-1252) goes through the normalising pass
// (TNormalizadorHtml) so that it renders as the installations' texts mean it.
// To a screen reader a view is read-only text named by its text, unless it is
// given an accessibleName (see controls/Accesible.h); each load tells it of
// the new text.
#pragma once

#include "controls/Esquema.h"
#include "datafiles/Lineas.h"

#include <QColor>
#include <QCursor>
#include <QTextBrowser>

#include <QTextCharFormat>

#include <string>
#include <vector>

class ThtmlLite : public QTextBrowser {
    Q_OBJECT
public:
    enum TScrollStyle { ssNone, ssVertical, ssBoth };
    enum TBorderStyle { htNone, htFocused };

    explicit ThtmlLite(QWidget* parent = nullptr);

    // The lines (Windows-1252), joined with line breaks, become the new
    // document, shown from its top. No lines: the previous document stays.
    void LoadFromLines(const TLineas& lineas);
    // The same for one text; an empty text keeps the previous document.
    void LoadFromString(const std::string& texto);
    // The document text as last loaded (Windows-1252), before normalising.
    const std::string& Fuente() const { return fuente_; }

    // Palettes only mattered on 256-colour displays; kept so the windows
    // read as their layouts say.
    void SetPalette(const QPalette&) {}

    // Setting a property that changes how the text looks takes effect at
    // once on the text already shown, and on every later load.
    QColor DefBackground() const { return defBackground_; }
    void SetDefBackground(const QColor& c);
    QColor DefFontColor() const { return defFontColor_; }
    void SetDefFontColor(const QColor& c);
    QString DefFontName() const { return defFontName_; }
    void SetDefFontName(const QString& n);
    QString DefPreFontName() const { return defPreFontName_; }
    void SetDefPreFontName(const QString& n);
    // Base text size in points; FONT SIZE 1..7 are steps around it.
    int DefFontSize() const { return defFontSize_; }
    void SetDefFontSize(int puntos);
    bool NoSelect() const { return noSelect_; }
    void SetNoSelect(bool v);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle s);
    int MarginHeight() const { return marginHeight_; }
    void SetMarginHeight(int m);
    int MarginWidth() const { return marginWidth_; }
    void SetMarginWidth(int m);
    bool ViewImages() const { return viewImages_; }
    void SetViewImages(bool v);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle b);
    QColor DefVisitedLinkColor() const { return visitedLink_; }
    void SetDefVisitedLinkColor(const QColor& c);
    // The colour of a link while the pointer is over it.
    QColor DefOverLinkColor() const { return overLink_; }
    void SetDefOverLinkColor(const QColor& c);
    // The pointer over the text (the viewport has its own).
    void SetCursor(const QCursor& c);

    // Under an active scheme every text, table and background of the
    // document is shown in its two colours, whatever the HTML sets, and the
    // Def colours wait until it is taken away.
    void SetEsquema(const TEsquema& e);
    const TEsquema& Esquema() const { return esquema_; }
    // Magnification in percent (100 to 400) of every text of the document,
    // explicit sizes included; the text still wraps at the view's width, and
    // above 100 a view without scroll bars gets a vertical one when the text
    // no longer fits.
    void SetAumento(int porciento);
    int Aumento() const { return aumento_; }

    // One line up or down, as the line-up/line-down scroll message did.
    void LineaArriba();
    void LineaAbajo();

signals:
    // x, y: the pointer in the view's own coordinates.
    void OnMouseUp(Qt::MouseButton boton, Qt::KeyboardModifiers teclas, int x, int y);

protected:
    bool event(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void Aplica();
    void AplicaMargenes();
    void AplicaBorde();
    void Muestra();
    // The scheme's colours and the magnification, over the document just set.
    void Adapta();
    QColor Fondo() const { return esquema_.Activo() ? esquema_.Fondo : defBackground_; }
    QColor Letra() const { return esquema_.Activo() ? esquema_.Texto : defFontColor_; }
    void MuestraYAnuncia();
    void Rehace();
    void SigueEnlace(const QUrl& url);
    void ResaltaEnlace(const QUrl& url);
    void QuitaResalte();
    void Soltado(QMouseEvent* e, QPoint p);

    std::string fuente_;
    bool cargado_ = false;
    bool desdeViewport_ = false;
    QColor defBackground_;
    QColor defFontColor_;
    QString defFontName_ = QStringLiteral("Arial");
    QString defPreFontName_ = QStringLiteral("Courier New");
    int defFontSize_ = 12;
    bool noSelect_ = false;
    TScrollStyle scrollBars_ = ssBoth;
    int marginHeight_ = 5;
    int marginWidth_ = 10;
    bool viewImages_ = true;
    TBorderStyle borderStyle_ = htNone;
    QColor visitedLink_;
    QColor overLink_;
    struct Resalte {
        int inicio;
        int largo;
        QTextCharFormat formato;
    };
    std::vector<Resalte> resaltados_;
    TEsquema esquema_;
    int aumento_ = 100;  // the link under the pointer, as it was
};
