#include "TitleLabel.h"

TitleLabel::TitleLabel(const QFont &font, QWidget *parent)
    : QLabel(parent)
{
    // A project's titles are text, whatever marks they hold.
    setTextFormat(Qt::PlainText);
    setFont(font);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}
