#include "controls/Teclado.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace {

class FiltroEntrada : public QObject {
public:
    explicit FiltroEntrada(QLineEdit* campo) : QObject(campo), campo_(campo) {}

    bool eventFilter(QObject* objeto, QEvent* e) override
    {
        if (objeto != campo_ || e->type() != QEvent::FocusIn)
            return false;
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(e)->reason();
        if (razon != Qt::TabFocusReason && razon != Qt::BacktabFocusReason)
            return false;
        // The field takes the focus as it always does, then gives up the
        // selection it made.
        static_cast<QObject*>(campo_)->event(e);
        campo_->deselect();
        campo_->end(false);
        return true;
    }

private:
    QLineEdit* const campo_;
};

}  // namespace

void EntraSinSeleccionar(QLineEdit* campo)
{
    campo->installEventFilter(new FiltroEntrada(campo));
}
