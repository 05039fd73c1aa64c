/*
 * Builds the strip that shows the current filter: an X, a check box that switches the filter on
 * and off, the filter's text, and a customize button. The three controls only pass their clicks on
 * as the box's own signals. The box changes no filter itself, and its owner calls setFilter() each
 * time the filter changes.
 */
#include "GridFilterBox.h"

#include "platform/texts/ComponentTexts.h"
#include "platform/texts/GridTexts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

GridFilterBox::GridFilterBox(QWidget *parent)
    : QWidget(parent), m_remove(new QToolButton(this)), m_enabled(new QCheckBox(this)), m_text(new QLabel(this)),
      m_customize(new QPushButton(this))
{
    setObjectName(QStringLiteral("filterBox"));
    // The box fills its own background with the palette's button colour instead of showing its
    // parent through.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    m_remove->setObjectName(QStringLiteral("filterRemoveButton"));
    m_remove->setText(QStringLiteral("X"));
    m_remove->setAutoRaise(true);
    m_enabled->setObjectName(QStringLiteral("filterEnabledCheckBox"));
    m_text->setObjectName(QStringLiteral("filterTextLabel"));
    // Plain text, so a filter's text is shown as written and is never read as rich-text markup.
    m_text->setTextFormat(Qt::PlainText);
    m_customize->setObjectName(QStringLiteral("filterCustomizeButton"));
    // Reached with Tab from the list; a click leaves the focus in the list.
    m_customize->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(m_remove);
    layout->addWidget(m_enabled);
    // The text takes all spare width, which keeps the X, the check box and the button at their own
    // sizes at the ends.
    layout->addWidget(m_text, 1);
    layout->addWidget(m_customize);
    connect(m_remove, &QToolButton::clicked, this, &GridFilterBox::removeRequested);
    // This connects clicked, not toggled, so only a user's click is passed on and setChecked() in
    // setFilter() never echoes back to the filter.
    connect(m_enabled, &QCheckBox::clicked, this, &GridFilterBox::enabledToggled);
    connect(m_customize, &QPushButton::clicked, this, &GridFilterBox::customizeRequested);
    // Fills in every caption at once, so the box never shows empty labels.
    setFilter(QString(), true);
}

void GridFilterBox::setFilter(const QString &text, bool enabled)
{
    m_enabled->setChecked(enabled);
    // An empty filter text shows the empty-filter wording instead of a blank label.
    m_text->setText(text.isEmpty() ? ComponentTexts::text(GridTexts::FilterIsEmpty) : text);
    // A switched-off filter greys only its text; the check box stays usable to switch it back on.
    m_text->setEnabled(enabled);
    m_customize->setText(ComponentTexts::text(GridTexts::FilterCustomize));
    // The X and the check box say nothing in words: assistive technology reads these.
    setAccessibleName(ComponentTexts::text(GridTexts::FilterBoxName));
    m_remove->setAccessibleName(ComponentTexts::text(GridTexts::FilterRemove));
    m_enabled->setAccessibleName(ComponentTexts::text(GridTexts::FilterActive));
}
