// The settings dialog's file-type profiles: the extensions of the chosen profile, added through
// frmAddFormat and removed after a question.
#include <QComboBox>
#include <QPushButton>

#include "core/langtext.h"
#include "core/messages.h"
#include "ui/addformatdialog.h"
#include "ui/configdialog.h"
#include "widgets/modalwindow.h"

namespace {
constexpr int RemoveFormatText = 207;
} // namespace

void ConfigDialog::connectFormatHandlers()
{
    // Switching the profile refills cboFormat from the working copy; connectApplyEnabling also
    // makes it enable Apply.
    connect(m_c.cboProfile, &QComboBox::currentIndexChanged, this, &ConfigDialog::profileChosen);
    connect(m_c.cmdRemoveFormat, &QPushButton::clicked, this, &ConfigDialog::removeFormat);
    connect(m_c.cmdAddFormat, &QPushButton::clicked, this, &ConfigDialog::showAddFormat);
}

void ConfigDialog::profileChosen(int profile)
{
    // Ignores -1, which the box reports while it is empty, e.g. during its clear in applyTexts.
    if (profile >= 0 && profile < 6)
        fillFormats(profile);
}

// The list's parts after the first "|", in order.
void ConfigDialog::fillFormats(int profile)
{
    m_c.cboFormat->clear();
    // For example, "|jpg|png" splits into "", "jpg", "png", and mid(1) drops the leading empty
    // part. An empty list gives no items, which disables the box and the remove button.
    m_c.cboFormat->addItems(m_profileFormats[profile].split(u'|').mid(1));
    m_c.cboFormat->setCurrentIndex(0);
    const bool any = m_c.cboFormat->count() > 0;
    m_c.cboFormat->setEnabled(any);
    m_c.cmdRemoveFormat->setEnabled(any);
}

void ConfigDialog::rebuildProfileFormats()
{
    // Rebuilt in the same "|ext|ext" form that fillFormats reads; an empty box stores "".
    QString list;
    for (int i = 0; i < m_c.cboFormat->count(); ++i)
        list += u'|' + m_c.cboFormat->itemText(i);
    const int profile = m_c.cboProfile->currentIndex();
    if (profile >= 0 && profile < 6)
        m_profileFormats[profile] = list;
}

void ConfigDialog::removeFormat()
{
    const QString question =
        WithNewlines(LangText(RemoveFormatText)).replace(QLatin1String("VAR"), m_c.cboFormat->currentText());
    // Only Yes removes; No and Cancel both leave the list unchanged.
    if (ShowMessage(question, MsgIcon::Question, MsgButtons::YesNoCancel) != MsgAnswer::Yes)
        return;
    m_c.cboFormat->removeItem(m_c.cboFormat->currentIndex());
    if (m_c.cboFormat->count() == 0) {
        m_c.cboFormat->setEnabled(false);
        m_c.cmdRemoveFormat->setEnabled(false);
    } else {
        m_c.cboFormat->setCurrentIndex(0);
    }
    rebuildProfileFormats();
    // Apply is enabled here directly, because removing an entry passes no connected signal.
    m_c.cmdApply->setEnabled(true);
}

void ConfigDialog::showAddFormat()
{
    AddFormatDialog dialog(this);
    // Nothing is added when prepare fails or the dialog is cancelled. After acceptance the
    // extension is never empty, because OK is enabled only then.
    if (!dialog.prepare() || ShowModal(dialog) != QDialog::Accepted)
        return;
    addFormat(dialog.extension());
}

// Compared exactly: "JPG" is a second entry beside "jpg".
void ConfigDialog::addFormat(const QString &extension)
{
    const int existing = m_c.cboFormat->findText(extension, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (existing >= 0) {
        // An existing entry is only selected; the stored list stays unchanged.
        m_c.cboFormat->setCurrentIndex(existing);
    } else {
        m_c.cboFormat->addItem(extension);
        m_c.cboFormat->setCurrentIndex(m_c.cboFormat->count() - 1);
        rebuildProfileFormats();
    }
    // The list now holds at least one entry, so the format box and the remove button become
    // usable.
    m_c.cmdRemoveFormat->setEnabled(true);
    m_c.cboFormat->setEnabled(true);
    m_c.cmdApply->setEnabled(true);
}
