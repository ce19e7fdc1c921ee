/*
 * A line edit for an integer, with a spin button child and optional texts around the number. Keys,
 * button clicks and focus loss all end in SetValue. SetValue adjusts, clamps and stores the value,
 * then rewrites the text through TextFor. Value reads typed text back unless a custom writer
 * supplies the text, and subclasses hook in through TextFor, ReadsText and AdjustNewValue.
 */
#include "controls/customnumedit.h"

#include "controls/numedittext.h"
#include "controls/spinbtn.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QStyle>

namespace {

constexpr int ButtonWidth = 15;
constexpr int ButtonHeight = 17;

// Characters allowed while typing: digits, signs, a dot, the locale's decimal point and control
// characters other than CR and LF.
bool acceptedWhileEditing(QChar c)
{
    if (c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.'))
        return true;
    if (c == QLocale().decimalPoint().at(0))
        return true;
    // Backspace and the other control characters, but not Enter.
    return c.unicode() < 32 && c != QLatin1Char('\r') && c != QLatin1Char('\n');
}

} // namespace

TCustomNumEdit::TCustomNumEdit(QWidget* parent) : QLineEdit(parent)
{
    m_button = new TSpinBtn(this);
    m_button->setCursor(Qt::ArrowCursor);
    m_button->SetFocusControl(this);
    // The arrow clicks go through step, so a read-only box beeps for them as it does for keys.
    m_button->OnUpClick = [this] { StepUp(); };
    m_button->OnDownClick = [this] { StepDown(); };
    // Text never runs under the arrows.
    setTextMargins(0, 0, ButtonWidth + 1, 0);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    resize(75, sizeHint().height());
    WriteText();
}

int TCustomNumEdit::Value() const
{
    // Custom text is not a number, so the stored value stands. Otherwise the typed text is parsed
    // with the stored value passed in as well, and then clamped.
    if (!ReadsText())
        return m_value;
    return ClampNumEditValue(ParseNumEditText(text(), m_commentLeft, m_commentRight, m_value), m_valueMin,
                             m_valueMax);
}

void TCustomNumEdit::SetValue(int value)
{
    // AdjustNewValue runs before the clamp, so whatever a subclass returns still ends up within
    // the limits.
    m_value = ClampNumEditValue(AdjustNewValue(value), m_valueMin, m_valueMax);
    WriteText();
}

void TCustomNumEdit::SetValueMin(int value)
{
    // Storing the current value again brings it into the new range and redraws it.
    m_valueMin = value;
    SetValue(m_value);
}

void TCustomNumEdit::SetValueMax(int value)
{
    m_valueMax = value;
    SetValue(m_value);
}

void TCustomNumEdit::SetComma(int places)
{
    // Negative place counts are taken as 0.
    m_comma = std::max(0, places);
    WriteText();
}

void TCustomNumEdit::SetCommentLeft(const QString& text)
{
    m_commentLeft = text;
    WriteText();
}

void TCustomNumEdit::SetCommentRight(const QString& text)
{
    m_commentRight = text;
    WriteText();
}

void TCustomNumEdit::SetEditorEnabled(bool on)
{
    m_editorEnabled = on;
    // The context menu, and with it paste, is offered only while the text can be typed.
    setContextMenuPolicy(mayEditText() ? Qt::DefaultContextMenu : Qt::NoContextMenu);
}

void TCustomNumEdit::SetOnCustomWrite(std::function<void(int, QString&)> write)
{
    m_customWrite = std::move(write);
    WriteText();
}

QString TCustomNumEdit::TextFor(int value)
{
    if (m_customWrite) {
        QString text;
        m_customWrite(value, text);
        // The comments still surround custom text.
        return m_commentLeft + text + m_commentRight;
    }
    return m_commentLeft + FormatFixedPoint(value, m_comma) + m_commentRight;
}

bool TCustomNumEdit::ReadsText() const
{
    return !m_customWrite;
}

void TCustomNumEdit::WriteText()
{
    setText(TextFor(m_value));
}

void TCustomNumEdit::step(int delta)
{
    // Read-only boxes beep instead of stepping.
    if (isReadOnly()) {
        QApplication::beep();
        return;
    }
    // Stepping starts from the text as typed. For example, with "5" typed but not yet confirmed
    // and an increment of 1, the box shows 6 if that lies within the limits.
    SetValue(Value() + delta);
}

bool TCustomNumEdit::mayEditText() const
{
    return m_editorEnabled && ReadsText();
}

void TCustomNumEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        step(m_increment);
        return;
    case Qt::Key_Down:
        step(-m_increment);
        return;
    case Qt::Key_PageUp:
        step(m_incrementPage);
        return;
    case Qt::Key_PageDown:
        step(-m_incrementPage);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ignoring the key lets it reach the parent, so the dialog's default button acts.
        event->ignore(); // left to the dialog's default button
        return;
    default:
        break;
    }
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
        // When typing is off, paste and cut are swallowed without a beep.
        if (mayEditText() && !isReadOnly())
            QLineEdit::keyPressEvent(event);
        return;
    }
    // Copy and select-all leave the value alone, so they always work.
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    if (typed.isEmpty()) {
        QLineEdit::keyPressEvent(event); // cursor movement
        return;
    }
    // Refused keys beep only when printable, so stray control keys pass silently.
    if (!mayEditText() || !acceptedWhileEditing(typed.at(0))) {
        if (typed.at(0).isPrint())
            QApplication::beep();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TCustomNumEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (m_autoSelect)
        selectAll();
}

void TCustomNumEdit::focusOutEvent(QFocusEvent* event)
{
    // A typed value is clamped and shown in its proper form.
    SetValue(Value());
    QLineEdit::focusOutEvent(event);
}

void TCustomNumEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    // The button is placed again at every resize, because its position depends on the width.
    placeButton();
}

void TCustomNumEdit::placeButton()
{
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // Example: height 23 and frame 2 give min(17, 19) = 17 px, placed 3 px from the top.
    const int h = std::min(ButtonHeight, std::max(1, height() - 2 * frame));
    m_button->setGeometry(width() - ButtonWidth - frame, (height() - h) / 2, ButtonWidth, h);
}
