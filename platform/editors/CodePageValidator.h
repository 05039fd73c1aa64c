#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

// Keeps what arrives in a line edit, typed, pasted or dropped, within the archive's code page
// (CodePageInput), with a beep when a character is refused. An arrival of which nothing is left
// changes nothing at all: the text it came over, selected, stays as it was.
class CodePageValidator : public QValidator
{
public:
    explicit CodePageValidator(QLineEdit *edit, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;

protected:
    // What a box makes of the text once it holds only the code page's characters.
    virtual void adjust(QString &input, int &pos) const;

private:
    void remember();

    const QLineEdit *m_edit;
    // The edit's text before the arrival, with the selection it replaces taken out: the edit has
    // put the arrival in by the time it asks.
    QString m_without;
};
