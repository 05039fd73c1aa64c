#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

// The find bar a banded view shows above its headers: the caption, the box the text is typed in
// and a button that closes the bar. It only tells what the user did; the view finds.
class GridFindPanel : public QWidget
{
    Q_OBJECT

public:
    explicit GridFindPanel(QWidget *parent = nullptr);

    QLabel *caption() const { return m_caption; }
    QLineEdit *edit() const { return m_edit; }
    QToolButton *closeButton() const { return m_close; }
    // The text as the view has it, without telling it back.
    void showText(const QString &text);
    // Texts are read again on every call.
    void updateTexts();

Q_SIGNALS:
    void textEdited(const QString &text);
    // Esc or the close button.
    void closeRequested();
    // Enter: the user goes to what was found.
    void accepted();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_caption;
    QLineEdit *m_edit;
    QToolButton *m_close;
};
