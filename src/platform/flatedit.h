#pragma once

#include <QLineEdit>

// A single-line edit field without 3-D border: a one-pixel frame in the frame colour and a white
// background whether or not it has the focus.
class FlatEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum class CharCase { Normal, Upper };

    explicit FlatEdit(QWidget *parent = nullptr);

    // Upper: letters are turned into capitals as they are typed or pasted.
    void setCharCase(CharCase charCase);
    CharCase charCase() const { return m_charCase; }

    void setFrameColor(const QColor &color);

private:
    CharCase m_charCase = CharCase::Normal;
};
