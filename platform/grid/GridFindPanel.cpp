/*
 * Builds the find bar in one row: the caption, the edit box and the close button. It turns the
 * user's edits, Enter, Esc and clicks on the close button into the panel's signals, which the
 * owning view acts on.
 */
#include "GridFindPanel.h"

#include "platform/texts/ComponentTexts.h"
#include "platform/texts/GridTexts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

GridFindPanel::GridFindPanel(QWidget *parent)
    : QWidget(parent), m_caption(new QLabel(this)), m_edit(new QLineEdit(this)), m_close(new QToolButton(this))
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    m_caption->setObjectName(QStringLiteral("findCaption"));
    // The buddy lets the caption's mnemonic put focus in the edit box.
    m_caption->setBuddy(m_edit);
    m_edit->setObjectName(QStringLiteral("findEdit"));
    m_close->setObjectName(QStringLiteral("findCloseButton"));
    m_close->setText(QStringLiteral("X"));
    m_close->setAutoRaise(true);
    // The button takes no focus on click, so clicking it leaves focus where it was.
    m_close->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(m_caption);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_close);
    // textEdited fires only for the user's typing, not for setText, so showText never echoes back
    // to the view.
    connect(m_edit, &QLineEdit::textEdited, this, &GridFindPanel::textEdited);
    connect(m_edit, &QLineEdit::returnPressed, this, &GridFindPanel::accepted);
    connect(m_close, &QToolButton::clicked, this, &GridFindPanel::closeRequested);
    updateTexts();
}

void GridFindPanel::showText(const QString &text)
{
    // Setting the same text would reset the cursor and selection while the user types.
    if (m_edit->text() != text)
        m_edit->setText(text);
}

void GridFindPanel::updateTexts()
{
    // The caption is read on every call, so a change of the component texts appears on the next
    // call.
    const QString caption = ComponentTexts::text(GridTexts::FindCaption);
    m_caption->setText(caption);
    // What assistive technology reads: the caption without its colon, and the X in words.
    QString name = caption;
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    setAccessibleName(name);
    m_edit->setAccessibleName(name);
    m_close->setAccessibleName(ComponentTexts::text(GridTexts::FindClose));
    m_close->setToolTip(ComponentTexts::text(GridTexts::FindClose));
}

void GridFindPanel::keyPressEvent(QKeyEvent *event)
{
    // The event is accepted so Esc goes no further up the widget chain.
    if (event->key() == Qt::Key_Escape) {
        emit closeRequested();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
