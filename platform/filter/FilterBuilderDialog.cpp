/*
 * A dialog that wraps the filter tree editor in buttons to save, open, apply, accept and cancel.
 * The editor holds the criteria being edited, and the dialog only reads them out or replaces them.
 * Apply compiles the criteria as a check: on a DataError it shows the message and returns false,
 * otherwise it emits applied. OK goes through apply, so a filter that fails to compile keeps the
 * dialog open. Save and open choose a file through the installed chooser or a QFileDialog, and
 * only a successful save or load updates the remembered path and the caption.
 */
#include "FilterBuilderDialog.h"

#include "platform/editors/MessageBoxes.h"
#include "platform/filter/FilterBuilder.h"
#include "platform/filter/FilterFile.h"
#include "platform/filter/FilterPredicate.h"
#include "platform/memdata/DataError.h"
#include "platform/memdata/StopRequest.h"
#include "platform/texts/ComponentTexts.h"
#include "platform/texts/FilterControlTexts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Auto-default is off, so focusing a button does not make it answer Enter; only the OK button,
// marked default below, does.
QPushButton *makeButton(QWidget *parent, const ComponentText &text, const char *name)
{
    auto *b = new QPushButton(ComponentTexts::text(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The builder is parented to the dialog, so the dialog owns it.
FilterBuilderDialog::FilterBuilderDialog(const FilterValueSource &source, QWidget *parent)
    : QDialog(parent), m_source(source), m_builder(new FilterBuilder(source, this))
{
    setObjectName(QStringLiteral("FilterBuilderDialog"));
    resize(620, 360);
    auto *layout = new QVBoxLayout(this);
    // Stretch factor 1 gives all spare height to the tree, while the button row keeps its natural
    // height.
    layout->addWidget(m_builder, 1);
    auto *buttons = new QHBoxLayout;
    QPushButton *save = makeButton(this, FilterControlTexts::SaveAs, "saveAsButton");
    QPushButton *openButton = makeButton(this, FilterControlTexts::Open, "openButton");
    QPushButton *applyButton = makeButton(this, FilterControlTexts::Apply, "applyButton");
    QPushButton *ok = makeButton(this, FilterControlTexts::Ok, "okButton");
    QPushButton *cancel = makeButton(this, FilterControlTexts::Cancel, "cancelButton");
    // Enter therefore runs accept, which first runs apply.
    ok->setDefault(true);
    buttons->addWidget(save);
    buttons->addWidget(openButton);
    buttons->addStretch();
    buttons->addWidget(applyButton);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &FilterBuilderDialog::saveFileAs);
    connect(openButton, &QPushButton::clicked, this, &FilterBuilderDialog::openFile);
    connect(applyButton, &QPushButton::clicked, this, &FilterBuilderDialog::apply);
    connect(ok, &QPushButton::clicked, this, &FilterBuilderDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &FilterBuilderDialog::reject);
    // The caption is set here so that it shows the untitled name before any file is chosen.
    updateCaption();
}

FilterCriteria FilterBuilderDialog::criteria() const
{
    return m_builder->criteria();
}

void FilterBuilderDialog::setCriteria(const FilterCriteria &criteria)
{
    m_builder->setCriteria(criteria);
}

void FilterBuilderDialog::setValueFormatter(const FilterValueFormatter &formatter)
{
    m_builder->setValueFormatter(formatter);
}

// Shows only the last part of the path, or the untitled text while no file has been saved or
// opened.
QString FilterBuilderDialog::displayFileName() const
{
    return m_filePath.isEmpty() ? ComponentTexts::text(FilterControlTexts::UntitledFileName)
                                : QFileInfo(m_filePath).fileName();
}

void FilterBuilderDialog::updateCaption()
{
    // The format text takes the caption as its first argument and the file name as its second.
    setWindowTitle(ComponentTexts::text(FilterControlTexts::FilterBuilderCaptionFormat)
                       .arg(ComponentTexts::text(FilterControlTexts::FilterBuilderCaption), displayFileName()));
}

// The compiled predicate is discarded. Only the error matters here, and `applied` carries the same
// copy that was checked.
bool FilterBuilderDialog::apply()
{
    const FilterCriteria c = criteria();
    try {
        (void)FilterPredicate::compile(c, m_source, m_options);
    } catch (const DataError &error) {
        MessageBoxes::showError(error.message(), this);
        return false;
    }
    emit applied(c);
    return true;
}

// A failed apply has already shown its message, and the dialog stays open with the edits intact.
void FilterBuilderDialog::accept()
{
    if (apply())
        QDialog::accept();
}

// The text holds description|pattern pairs. For example, "Filters|*.flt|All|*" gives "Filters
// (*.flt)" and "All (*)". An odd trailing part without a pattern is dropped.
QStringList FilterBuilderDialog::nameFilters(const QString &fileTypes)
{
    const QStringList parts = fileTypes.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // A description that names its patterns already ("Filters ( *.flt )") says it once.
        const QString description = parts[i].trimmed();
        // Both brackets must be present, so a description with only a closing bracket still gets
        // its pattern appended.
        const bool named = description.endsWith(QLatin1Char(')')) && description.contains(QLatin1Char('('));
        filters << (named ? description : description + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')'));
    }
    return filters;
}

FilterFileRequest FilterBuilderDialog::fileRequest(FilterFileRequest::Mode mode) const
{
    FilterFileRequest r;
    r.mode = mode;
    r.title = ComponentTexts::text(mode == FilterFileRequest::Mode::Open ? FilterControlTexts::OpenDialogTitle
                                                                          : FilterControlTexts::SaveDialogTitle);
    // QFileDialog expects separate name filters joined by ";;".
    r.nameFilter = nameFilters(ComponentTexts::text(FilterControlTexts::FileTypes)).join(QStringLiteral(";;"));
    r.defaultSuffix = ComponentTexts::text(FilterControlTexts::DefaultExtension);
    // The suggested name is the full path of the current file, so the dialog opens in that file's
    // folder.
    r.fileName = m_filePath.isEmpty() ? ComponentTexts::text(FilterControlTexts::UntitledFileName) : m_filePath;
    return r;
}

QString FilterBuilderDialog::showFileDialog(QWidget *parent, const FilterFileRequest &request)
{
    QFileDialog dialog(parent, request.title);
    const bool opening = request.mode == FilterFileRequest::Mode::Open;
    dialog.setAcceptMode(opening ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Opening accepts only an existing file, while saving accepts any name. The default suffix is
    // added when the typed name has none.
    dialog.setFileMode(opening ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(request.nameFilter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.selectFile(request.fileName);
    // Cancelling, or accepting with nothing selected, gives an empty string, which the callers
    // treat as no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString FilterBuilderDialog::chooseFile(FilterFileRequest::Mode mode)
{
    const FilterFileRequest request = fileRequest(mode);
    // An installed chooser takes the place of the file dialog and gets the same request.
    return m_chooser ? m_chooser(this, request) : showFileDialog(this, request);
}

void FilterBuilderDialog::saveFileAs()
{
    const QString name = chooseFile(FilterFileRequest::Mode::Save);
    if (name.isEmpty())
        return;
    // The path and caption change only after the file is written, so a failed save leaves the old
    // name shown.
    try {
        FilterFile::save(name, criteria(), m_source);
    } catch (const DataError &error) {
        MessageBoxes::showError(error.message(), this);
        return;
    }
    m_filePath = name;
    updateCaption();
}

void FilterBuilderDialog::openFile()
{
    const QString name = chooseFile(FilterFileRequest::Mode::Open);
    if (name.isEmpty())
        return;
    // The program may be asked to end meanwhile: the work then stops, with nothing to say.
    try {
        // The editor's criteria are replaced only when the whole file has loaded. On any error
        // they stay as they were.
        m_builder->setCriteria(FilterFile::load(name, m_source));
    } catch (const DataError &error) {
        MessageBoxes::showError(error.message(), this);
        return;
    } catch (const StopRequest::Stopped &) {
        return;
    }
    m_filePath = name;
    updateCaption();
}
