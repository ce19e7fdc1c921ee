#pragma once

#include <QLineEdit>
#include <QString>

#include <functional>

class TSpinBtn;

// An integer edit box with up/down arrows at its right, texts before and
// after the number, optional fixed decimal places, limits and steps.
class TCustomNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCustomNumEdit(QWidget* parent = nullptr);

    // The number as now shown (typed text is read back and clamped).
    int Value() const;
    void SetValue(int value);

    int ValueMin() const { return m_valueMin; }
    int ValueMax() const { return m_valueMax; }
    void SetValueMin(int value);
    void SetValueMax(int value);
    int Increment() const { return m_increment; }
    void SetIncrement(int value) { m_increment = value; }
    int IncrementPage() const { return m_incrementPage; }
    void SetIncrementPage(int value) { m_incrementPage = value; }
    int Comma() const { return m_comma; }
    void SetComma(int places);
    QString CommentLeft() const { return m_commentLeft; }
    void SetCommentLeft(const QString& text);
    QString CommentRight() const { return m_commentRight; }
    void SetCommentRight(const QString& text);
    bool EditorEnabled() const { return m_editorEnabled; }
    void SetEditorEnabled(bool on);
    bool AutoSelect() const { return m_autoSelect; }
    void SetAutoSelect(bool on) { m_autoSelect = on; }

    // Supplies the shown text in place of the number; typing is then off.
    void SetOnCustomWrite(std::function<void(int value, QString& text)> write);

    TSpinBtn* Button() const { return m_button; }

    void StepUp() { step(m_increment); }
    void StepDown() { step(-m_increment); }

protected:
    // The text for a (clamped) value.
    virtual QString TextFor(int value);
    // False when the shown text is not a number to read back.
    virtual bool ReadsText() const;
    // A chance to move a new value before it is clamped and stored.
    virtual int AdjustNewValue(int value) const { return value; }
    int StoredValue() const { return m_value; }
    void WriteText();

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void step(int delta);
    bool mayEditText() const;
    void placeButton();

    int m_value = 0;
    int m_valueMin = 0;
    int m_valueMax = 0;
    int m_increment = 1;
    int m_incrementPage = 10;
    int m_comma = 0;
    QString m_commentLeft;
    QString m_commentRight;
    bool m_editorEnabled = false;
    bool m_autoSelect = false;
    std::function<void(int, QString&)> m_customWrite;
    TSpinBtn* m_button = nullptr;
};
