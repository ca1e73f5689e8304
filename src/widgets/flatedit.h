#pragma once

#include <QLineEdit>

namespace Quilbran {

// A single-line edit field without 3-D border: a one-pixel frame in the frame colour, a white
// background whether or not it has the focus, black text in MS Sans Serif of 11 pixels. It takes text
// of any length.
class FlatEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum class CharCase { Normal, Upper };

    explicit FlatEdit(QWidget *parent = nullptr);

    // Upper: letters are turned into capitals as they are typed, pasted, dropped or assigned.
    // Either way a name stays on one line: pasted line breaks and tabs become spaces and other
    // control characters are dropped.
    void setCharCase(CharCase charCase);
    CharCase charCase() const { return m_charCase; }

    void setFrameColor(const QColor &color);
    QColor frameColor() const { return m_frameColor; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    CharCase m_charCase = CharCase::Normal;
    class NameValidator;
    NameValidator *m_nameValidator = nullptr;
    QColor m_frameColor;
};

} // namespace Quilbran
