/*
 * Two dialogs copy radio EEPROM contents to and from clone text files. The save dialog reads one
 * chosen section's address range pair by pair, each read confirmed, into clone-file lines, and
 * writes the file only when every pair was read. The load dialog parses a chosen file and, for
 * each value, reads the radio's pair, skips it when equal, writes it and reads it back to check.
 * It hands all memory-channel lines at once to CCloneMemoryRestore, then reports what was stored,
 * failed or never tried. During either exchange m_pRun turns Cancel into giving the work up, and
 * ControlsOff keeps the starting controls disabled.
 */
#include "corvane/memory/CloneDialogs.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/ChannelWrite.h"
#include "corvane/core/MemoryChannelList.h"
#include "corvane/core/RadioWait.h"
#include "corvane/core/Settings.h"
#include "corvane/memory/CloneMemoryRestore.h"
#include "corvane/memory/MemoryCommands.h"
#include "corvane/memory/ToolSupport.h"
#include "platform/DataFolder.h"
#include "platform/Prompter.h"
#include "shared/ui/FitText.h"
#include "shared/MainWindow.h"
#include "shared/PendingWrites.h"
#include "shared/TextFile.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/BarMeter.h"
#include "shared/ui/BaseDialog.h"
#include "shared/ui/OwnFileDialog.h"
#include "shared/ui/PathEllipsis.h"
#include "shared/ui/WaitCursor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {
// Controls that could start another exchange stay off while one runs.
class ControlsOff {
public:
    // Only controls that are enabled now are switched off and remembered, so the destructor never
    // enables one that was already off before the exchange. Null entries are skipped.
    explicit ControlsOff(const QList<QWidget*>& controls)
    {
        for (QWidget* w : controls)
            if (w && w->isEnabled()) {
                w->setEnabled(false);
                m_controls << w;
            }
    }
    ~ControlsOff()
    {
        // QPointer becomes null when a control is deleted meanwhile, so only the surviving
        // controls are re-enabled.
        for (const QPointer<QWidget>& w : std::as_const(m_controls))
            if (w)
                w->setEnabled(true);
    }
    // A copy is not allowed, because a copy destroyed early would turn the controls back on while
    // the exchange still runs.
    ControlsOff(const ControlsOff&) = delete;
    ControlsOff& operator=(const ControlsOff&) = delete;

private:
    QList<QPointer<QWidget>> m_controls;
};

// Pairs read between two looks at the operator's Cancel.
constexpr uint32_t kPairsBetweenSteps = 16;
// The texts are indexed by section: 0 is calibration, 1 customisation and 2 memories. This matches
// the order of the save dialog's radio buttons and of m_sectionTexts in the load dialog.
const char* const kDescriptions[3] = {
    "Rx gain, S-meter, Squelch, Output power,  Deviation and much more.",
    "Transceiver performance and operating characteristics as set  with the rig's menu .",
    "The 202 built-in memories. There are 200 standard memories plus 2 used for scanning.",
};
// These are the control IDs of those description labels, in the same section order.
const unsigned kDescriptionIds[3] = {1540, 1542, 1544};
const QString kChooserTitle = QStringLiteral("Clone FT-817 Data");

// Function-local statics give one shower and one reloader for all load dialogs, set through the
// static setters. Both start empty, and OnOK falls back to other code, or does nothing, when they
// are empty.
std::function<void()>& memoryListShower()
{
    static std::function<void()> shower;
    return shower;
}

std::function<void(QWidget*)>& memoryReloader()
{
    static std::function<void(QWidget*)> reloader;
    return reloader;
}

// An id of 0 leaves the label without a control ID.
QLabel* label(QWidget* parent, const QString& text, unsigned id = 0)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    if (id)
        SetDlgCtrlID(l, id);
    return l;
}

// The bar starts hidden. OnOK shows it when an exchange begins, and the load dialog's ParseFile
// hides it again.
CBarMeter* progressBar(QWidget* parent)
{
    auto* bar = new CBarMeter(parent);
    SetDlgCtrlID(bar, 1101);
    bar->Initialise();
    bar->SetShowText(true);
    bar->setMinimumHeight(22);
    bar->hide();
    return bar;
}

// The button is not auto-default, so Enter still presses the dialog's Save or Load button rather
// than this one.
COXBitmapButton* chooseButton(QWidget* parent, const QString& text)
{
    auto* button = new COXBitmapButton(parent);
    SetDlgCtrlID(button, 1521);
    button->LoadBitmapResource(378, false, RGB(255, 0, 0));
    button->SetButtonText(text);
    button->SetLookFlag(true);
    button->setAutoDefault(false);
    return button;
}

// This is a sunken panel, at least 320 pixels wide, that shows the chosen path.
QLabel* pathStatic(QWidget* parent)
{
    auto* path = new QLabel(parent);
    SetDlgCtrlID(path, 1538);
    path->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    path->setMinimumWidth(320);
    SetPathEllipsis(path);
    return path;
}

// File choosers are parented on the main window when there is one, otherwise on the dialog itself.
QWidget* owner(QWidget* fallback)
{
    QWidget* main = GetMainWindow();
    return main ? main : fallback;
}
// 0x79 holds, beside settings, whether the radio scans now: its scan bits
// (and a priority scan) as the file has them would start a scan the
// operator never asked for. The radio keeps its own.
uint8_t RestoredFirstByte(uint16_t nAddress, uint8_t nFile, uint8_t nRadio)
{
    constexpr uint16_t kScanByte = 0x0079;
    constexpr uint8_t kScanBits = 0x60;
    constexpr uint8_t kWatchBits = 0x18;
    constexpr uint8_t kPriorityScan = 0x10;
    // Every address except 0x79 is restored exactly as the file gives it.
    if (nAddress != kScanByte)
        return nFile;
    // The file's byte keeps all its bits except the scan bits, which come from the radio. For
    // example, with file 0x70 and radio 0x08, (0x70 & ~0x60) | (0x08 & 0x60) = 0x10.
    uint8_t byte = uint8_t((nFile & ~kScanBits) | (nRadio & kScanBits));
    // A priority scan that only the file asks for is replaced by the radio's watch bits.
    // Continuing the example, 0x10 has watch bits 0x10 while the radio's are 0x08, so the result
    // is 0x08.
    if ((byte & kWatchBits) == kPriorityScan && (nRadio & kWatchBits) != kPriorityScan)
        byte = uint8_t((byte & ~kWatchBits) | (nRadio & kWatchBits));
    return byte;
}
} // namespace

// -------------------------------------------------------------------- save

CCloneSaveDialog::CCloneSaveDialog(QWidget* pParent, CCatLink* pLink)
    : QDialog(pParent), m_pLink(ToolSupport::Link(pLink))
{
    SetDlgCtrlID(this, kTemplateId);
    setWindowTitle(QStringLiteral("Clone - Save to File"));
    if (!QApplication::windowIcon().isNull())
        setWindowIcon(QApplication::windowIcon());

    auto* instructions = new QGroupBox(QStringLiteral("Instructions"), this);
    auto* instructionRow = new QVBoxLayout(instructions);
    instructionRow->addWidget(label(instructions, QStringLiteral("Select the data to be cloned and the file where the "
                                                                 "cloned data will be saved, then press 'Save'.")));

    auto* data = new QGroupBox(QStringLiteral("Data to Clone"), this);
    auto* grid = new QGridLayout(data);
    // The group makes the three section buttons exclusive. None is checked at first, so the choose
    // button stays disabled until one is clicked.
    auto* group = new QButtonGroup(this);
    const char* const captions[3] = {"Calibration:", "Customisation:", "Memories:"};
    for (int i = 0; i < 3; ++i) {
        m_pSections[i] = new QRadioButton(QString::fromLatin1(captions[i]), data);
        SetDlgCtrlID(m_pSections[i], 1079 + unsigned(i));
        group->addButton(m_pSections[i], i);
        grid->addWidget(m_pSections[i], i, 0, Qt::AlignTop);
        grid->addWidget(label(data, QString::fromLatin1(kDescriptions[i]), kDescriptionIds[i]), i, 1);
        connect(m_pSections[i], &QRadioButton::clicked, this, &CCloneSaveDialog::UpdateControls);
    }
    grid->setColumnStretch(1, 1);

    m_pChoose = chooseButton(this, QStringLiteral("&Save To"));
    m_pPath = pathStatic(this);
    m_pProgress = progressBar(this);
    m_pSave = new QPushButton(QStringLiteral("Save"), this);
    SetDlgCtrlID(m_pSave, platform::IDOK);
    m_pSave->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_pCancel = cancel;
    SetDlgCtrlID(cancel, platform::IDCANCEL);
    cancel->setAutoDefault(false);
    connect(m_pChoose, &QPushButton::clicked, this, &CCloneSaveDialog::OnChoose);
    connect(m_pSave, &QPushButton::clicked, this, &CCloneSaveDialog::OnOK);
    // Cancel goes through the overridden reject, which cancels a running read instead of closing.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_pChoose);
    pathRow->addWidget(m_pPath, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pSave);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(instructions);
    layout->addWidget(data);
    layout->addLayout(pathRow);
    layout->addWidget(m_pProgress);
    layout->addLayout(buttons);
    // This sets the first enabled state: with no section and no path yet, choosing and saving are
    // both off.
    UpdateControls();
}

CCloneSaveDialog::~CCloneSaveDialog() = default;

int CCloneSaveDialog::DoModal()
{
    // The exec result is mapped to the platform's OK and Cancel codes.
    return exec() == Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CCloneSaveDialog::TakeControls()
{
    // The section is -1 when no button is checked, and every caller treats that as nothing to do.
    m_nSection = -1;
    for (int i = 0; i < 3; ++i)
        if (m_pSections[i]->isChecked())
            m_nSection = i;
}

void CCloneSaveDialog::UpdateControls()
{
    TakeControls();
    const bool chosen = m_nSection >= 0;
    m_pChoose->setEnabled(chosen);
    m_pPath->setEnabled(chosen);
    // Save depends on the path alone, because only OnChoose sets a path, and it does so only while
    // a section is checked.
    m_pSave->setEnabled(!m_strPath.isEmpty());
}

void CCloneSaveDialog::OnChoose()
{
    const CWaitCursor wait;
    TakeControls();
    if (m_nSection < 0)
        return;
    // The chooser opens on the chosen section's default file name in the data folder, not on the
    // previous path.
    QString path = platform::dataFilePath(CloneFile::GetSection(m_nSection).FileName());
    // A chooser cancelled leaves the file shown as the one Save writes.
    // Whether to go over a file there is asked once, by Save.
    if (ChooseTextFileToSaveUnasked(owner(this), path, kChooserTitle)) {
        m_strPath = path;
        m_pPath->setText(m_strPath);
    }
    UpdateControls();
}

void CCloneSaveDialog::SetProgressText(const QString& strText)
{
    // Every caption is kept in m_history as well as shown.
    m_history << strText;
    m_pProgress->SetText(strText);
}

// The method reads nFirst to nLast into lines as a header followed by data lines. On failure it
// returns false with pWhy filled in, and lines holds a partial section that OnOK never writes.
bool CCloneSaveDialog::WriteCloneSection(uint16_t nFirst, uint16_t nLast, const QString& strName,
                                         const QString& strPrefix, QStringList& lines, Stopped* pWhy)
{
    // The section only borrows pointers into prefix and name, which live until this call returns,
    // so the section must not be kept beyond it.
    CloneFile::Section section{nullptr, nullptr, nFirst, nLast, nullptr};
    const QByteArray prefix = strPrefix.toLatin1();
    const QByteArray name = strName.toLatin1();
    section.pPrefix = prefix.constData();
    section.pName = name.constData();
    lines << CloneFile::HeaderLines(section);
    SetProgressText(strName);
    // The range and the positions are byte offsets from nFirst.
    m_pProgress->SetRange(0, nLast - nFirst);
    // A 32-bit counter lets a range ending at 0xFFFF end the loop instead of wrapping to 0. Reads
    // go two bytes at a time: for nFirst 0x10 and nLast 0x1F they are at 0x10, 0x12, ..., 0x1E.
    for (uint32_t address = nFirst; address <= nLast; address += 2) {
        m_pProgress->SetPos(int(address - nFirst));
        m_pProgress->Redraw();
        // The operator's Cancel is taken between the pairs too.
        if ((address - nFirst) % kPairsBetweenSteps == 0)
            CRadioWait::BetweenSteps();
        else
            // A PTT-off asked meanwhile is not kept for the next step.
            CRadioWait::ServeUrgent();
        uint8_t first = 0;
        uint8_t second = 0;
        // A clone must hold what the radio holds: a byte that could not be
        // read is never saved as 00.
        const bool cancelled = m_pRun && m_pRun->Cancelled();
        // A missing link fails the same way as a radio that did not answer.
        if (cancelled || !m_pLink || !m_pLink->ReadEepromConfirmed(uint16_t(address), first, second)) {
            // Cancel is checked a second time after a failure, so a Cancel that arrived during the
            // read is reported as Cancelled and not as a silent radio.
            const bool given = cancelled || (m_pRun && m_pRun->Cancelled());
            SetProgressText(given ? QStringLiteral("Cancelled") : QStringLiteral("Failed"));
            m_pProgress->Redraw();
            if (pWhy) {
                // The address is shown as four hex digits, for example "Cancelled at address
                // 0040."
                pWhy->strText = (given ? QString::asprintf("Cancelled at address %04X.\n\n", address)
                                       : QString::asprintf("The FT-817 did not answer when address %04X was read.\n\n",
                                                           address)) +
                                QStringLiteral("Nothing has been saved.");
                pWhy->nStyle = int(platform::MB_OK) | (given ? platform::MB_ICONWARNING : platform::MB_ICONERROR);
            }
            return false;
        }
        lines << CloneFile::DataLine(section, uint16_t(address), first, second);
    }
    SetProgressText(QStringLiteral("Finished"));
    m_pProgress->SetPos(m_pProgress->GetUpper());
    m_pProgress->Redraw();
    // A blank line ends the section in the file.
    lines << QString();
    return true;
}

// The whole section is read under a radio wait, and only then is the file written. The caption
// ends as Saved, Not saved yet or Not saved.
void CCloneSaveDialog::OnOK()
{
    const CWaitCursor wait;
    TakeControls();
    if (m_nSection < 0 || m_strPath.isEmpty())
        return;
    // This is the only overwrite question, since OnChoose does not ask. Answering No leaves the
    // dialog as it was.
    if (CTextFile(m_strPath, true).Exists() &&
        platform::messageBox(this, QStringLiteral("The destination file already exists, really overwrite it?"),
                             QStringLiteral("Overwrite"), int(platform::MB_YESNO) | platform::MB_ICONQUESTION) !=
            platform::IDYES)
        return;
    m_pProgress->show();
    GrowToLayout(this);
    const CloneFile::Section& section = CloneFile::GetSection(m_nSection);
    QStringList lines;
    Stopped stopped;
    bool read = false;
    {
        // Cancel gives the reading up; nothing else here may change meanwhile.
        CRadioWait wait(m_pLink, this, windowTitle(), QStringLiteral("Reading the FT-817. Waiting for the radio to answer..."));
        wait.SetOwnWindow(this);
        // The scope is given m_pRun, which reject cancels and WriteCloneSection checks. At the
        // block's end these objects are destroyed in reverse order, so the controls come back on
        // before the scope and the wait end.
        const CRadioWaitScope running(m_pRun, wait);
        const ControlsOff off({m_pSave, m_pChoose, m_pSections[0], m_pSections[1], m_pSections[2]});
        read = WriteCloneSection(section.nFirst, section.nLast, section.Name(), section.Prefix(), lines, &stopped);
    }
    // Told once the reading has let the link go: while the box waits for the
    // operator, the poll and the other program's requests go on.
    if (!read) {
        // An empty reason gets no message box.
        if (!stopped.strText.isEmpty())
            platform::messageBox(this, stopped.strText, QStringLiteral("Clone - Save to File"), stopped.nStyle);
        return;
    }
    SetProgressText(QStringLiteral("Saving"));
    m_pProgress->Redraw();
    // Lines reach the file only after the whole section was read, so a failed or cancelled read
    // never leaves a partial file.
    CTextFile file(m_strPath, false);
    file.WriteLines(lines, false);
    // The file reports its own errors; "Saved" only when it was. What the
    // file keeps to write later shows as saved once it is written.
    if (file.IsOk()) {
        SetProgressText(QStringLiteral("Saved"));
    } else if (CPendingWrites::IsKept(m_strPath)) {
        SetProgressText(QStringLiteral("Not saved yet"));
        // The timer is made once and reused by later saves. m_strKept names the file it waits for,
        // so a later save that is also kept moves the watch to the new path.
        if (!m_pKeptWatch) {
            m_pKeptWatch = new QTimer(this);
            connect(m_pKeptWatch, &QTimer::timeout, this, [this] {
                if (CPendingWrites::IsKept(m_strKept))
                    return;
                m_pKeptWatch->stop();
                SetProgressText(QStringLiteral("Saved"));
                m_pProgress->Redraw();
            });
        }
        m_strKept = m_strPath;
        // Every 500 ms the timer checks the kept write. Once the write has gone through, the
        // caption turns to Saved and the timer stops.
        m_pKeptWatch->start(500);
    } else {
        SetProgressText(QStringLiteral("Not saved"));
    }
    m_pProgress->Redraw();
}

void CCloneSaveDialog::reject()
{
    // While the radio is read, Cancel, Escape and the close box give the
    // reading up; the dialog stays open.
    if (m_pRun) {
        m_pRun->Cancel();
        return;
    }
    QDialog::reject();
}

// -------------------------------------------------------------------- load

void CCloneLoadDialog::SetMemoryListShower(std::function<void()> shower)
{
    // The shower is shared by all load dialogs, because it is stored in a function-local static.
    memoryListShower() = std::move(shower);
}

void CCloneLoadDialog::SetMemoryReloader(std::function<void(QWidget*)> reloader)
{
    memoryReloader() = std::move(reloader);
}

CCloneLoadDialog::CCloneLoadDialog(QWidget* pParent, CCatLink* pLink)
    : QDialog(pParent), m_pLink(ToolSupport::Link(pLink))
{
    SetDlgCtrlID(this, kTemplateId);
    setWindowTitle(QStringLiteral("Clone - Load from File"));
    if (!QApplication::windowIcon().isNull())
        setWindowIcon(QApplication::windowIcon());

    auto* instructions = new QGroupBox(QStringLiteral("Instructions"), this);
    auto* instructionRow = new QVBoxLayout(instructions);
    instructionRow->addWidget(
        label(instructions, QStringLiteral("Select the file containing the cloned data, then press 'Load'.\n\nOnly "
                                           "restore your own calibration settings, these are set in the Yaesu factory "
                                           "for each FT-817.")));

    auto* contents = new QGroupBox(QStringLiteral("File Contents"), this);
    auto* grid = new QGridLayout(contents);
    QLabel* calibration = label(contents, QStringLiteral("Calibration:"), 1539);
    QLabel* calibrationText = label(contents, QString::fromLatin1(kDescriptions[0]), 1540);
    QLabel* warning = label(contents, QStringLiteral(">>> Only restore own calibration settings <<<"), 1545);
    QLabel* customisation = label(contents, QStringLiteral("Customisation:"), 1541);
    QLabel* customisationText = label(contents, QString::fromLatin1(kDescriptions[1]), 1542);
    QLabel* memories = label(contents, QStringLiteral("Memories:"), 1543);
    QLabel* memoriesText = label(contents, QString::fromLatin1(kDescriptions[2]), 1544);
    grid->addWidget(calibration, 0, 0, Qt::AlignTop);
    grid->addWidget(calibrationText, 0, 1);
    grid->addWidget(warning, 1, 1);
    grid->addWidget(customisation, 2, 0, Qt::AlignTop);
    grid->addWidget(customisationText, 2, 1);
    grid->addWidget(memories, 3, 0, Qt::AlignTop);
    grid->addWidget(memoriesText, 3, 1);
    grid->setColumnStretch(1, 1);
    // Each section's labels are grouped so that EnableSections can grey out what the parsed file
    // lacks. The warning label belongs to calibration.
    m_sectionTexts[0] = {calibration, calibrationText, warning};
    m_sectionTexts[1] = {customisation, customisationText};
    m_sectionTexts[2] = {memories, memoriesText};

    m_pChoose = chooseButton(this, QStringLiteral("&Load From"));
    m_pPath = pathStatic(this);
    m_pProgress = progressBar(this);
    m_pLoad = new QPushButton(QStringLiteral("Load"), this);
    SetDlgCtrlID(m_pLoad, platform::IDOK);
    m_pLoad->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_pCancel = cancel;
    SetDlgCtrlID(cancel, platform::IDCANCEL);
    cancel->setAutoDefault(false);
    // Choosing a file parses it at once; there is no separate parse step.
    connect(m_pChoose, &QPushButton::clicked, this, &CCloneLoadDialog::ParseFile);
    connect(m_pLoad, &QPushButton::clicked, this, &CCloneLoadDialog::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_pChoose);
    pathRow->addWidget(m_pPath, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pLoad);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(instructions);
    layout->addLayout(pathRow);
    layout->addWidget(contents);
    layout->addWidget(m_pProgress);
    layout->addLayout(buttons);
    EnableSections();
}

CCloneLoadDialog::~CCloneLoadDialog() = default;

int CCloneLoadDialog::DoModal()
{
    return exec() == Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CCloneLoadDialog::EnableSections()
{
    // A section's labels are enabled only when the file held that section, and Load needs at least
    // one such section.
    for (int i = 0; i < 3; ++i)
        for (QWidget* w : std::as_const(m_sectionTexts[i]))
            w->setEnabled(m_bFound[i]);
    m_pLoad->setEnabled(m_bFound[0] || m_bFound[1] || m_bFound[2]);
}

void CCloneLoadDialog::SetProgressText(const QString& strText)
{
    m_history << strText;
    m_pProgress->SetText(strText);
}

void CCloneLoadDialog::ParseFile()
{
    const CWaitCursor wait;
    // The chooser starts from the last accepted file, or from the data folder before any file was
    // accepted.
    QString path = m_strPath.isEmpty() ? platform::dataFolder() : m_strPath;
    // A cancelled chooser keeps the earlier file and its parsed contents.
    if (!ChooseTextFileToOpen(owner(this), path, kChooserTitle))
        return;
    // What the bar said of the last restore is not this file's.
    m_pProgress->hide();
    CTextFile file(path, false);
    file.ReadLines(m_lines);
    CloneFile::Contents contents;
    // A file that could not be read counts as invalid and is not parsed.
    if (file.IsOk())
        contents = CloneFile::Parse(m_lines);
    else
        contents.bValid = false;
    // The found flags are cleared before the outcome is known, so a rejected file leaves no
    // section enabled.
    for (bool& found : m_bFound)
        found = false;
    // A file with nothing to restore is told as one, not taken silently.
    const bool nothing = contents.bValid && !contents.Any();
    if (!contents.bValid || nothing) {
        // Nothing of a file that fails the checks is kept.
        if (file.IsOk())
            platform::messageBox(this, nothing ? CloneFile::NoDataText(m_lines) : CloneFile::InvalidFileText(contents),
                                 QStringLiteral("Error"), int(platform::MB_OK) | platform::MB_ICONERROR);
        m_lines.clear();
        m_contents = CloneFile::Contents();
        m_strPath.clear();
        m_pPath->clear();
        EnableSections();
        return;
    }
    m_contents = contents;
    m_strPath = path;
    m_pPath->setText(path);
    for (int i = 0; i < 3; ++i)
        m_bFound[i] = contents.found[i];
    EnableSections();
}

// The method writes each value the file holds and the radio does not, checks each write by reading
// it back, then reports and reloads the memory list.
void CCloneLoadDialog::OnOK()
{
    const CWaitCursor wait;
    // There is nothing to restore until ParseFile has accepted a file.
    if (m_contents.lines.isEmpty())
        return;
    if (platform::messageBox(this,
                             QStringLiteral("The values in this file will now be restored. While this is running do NOT "
                                            "switch the FT-817 off or make changes via the front panel.\n\nRestore "
                                            "cloned data at your own risk.\n\nContinue?\n"),
                             QStringLiteral("Restore"), int(platform::MB_YESNO) | platform::MB_ICONQUESTION) !=
        platform::IDYES)
        return;
    // There are two confirmations, and either No returns before anything is shown or read.
    if (platform::messageBox(this, QStringLiteral("Really restore the cloned data?"), QStringLiteral("Restore"),
                             int(platform::MB_YESNO) | platform::MB_ICONQUESTION) != platform::IDYES)
        return;

    m_pProgress->show();
    GrowToLayout(this);
    // The counters of the last restore are reset, so the report and callers see only this one.
    m_nWritten = 0;
    m_nUntried = 0;
    m_failed.clear();
    int current = -1;
    bool memory = false;
    // Cancel gives the restore up; nothing else here may change meanwhile.
    std::optional<CRadioWait> run(std::in_place, m_pLink, this, windowTitle(),
                                  QStringLiteral("Restoring the FT-817. Waiting for the radio to answer..."));
    run->SetOwnWindow(this);
    std::optional<CRadioWaitScope> running(std::in_place, m_pRun, *run);
    // The wait, the scope and the disabled controls are held in optionals so they can be ended one
    // by one before the report.
    std::optional<ControlsOff> off(std::in_place, QList<QWidget*>{m_pLoad, m_pChoose});
    // stop stays GOING while the loop runs to its end; it becomes CANCELLED or SILENT when the
    // loop breaks off.
    enum { GOING, CANCELLED, SILENT } stop = GOING;
    // This counts lines in a row whose read got no answer at all; reaching kSilentValues stops the
    // restore.
    int silent = 0;
    // stored counts values that were written and read back equal, plus the values
    // CCloneMemoryRestore reports as stored.
    int stored = 0;
    QList<uint16_t> storedAddresses;
    int cutShort = -1;  // the value under way when Cancel came
    // The memory lines go as one, in the order that keeps every channel whole
    // or out of use; they count in channels, the other lines in values.
    std::optional<CCloneMemoryRestore> memoryRestore;
    QList<uint16_t> valuesFailed;
    // The lambda counts the non-memory lines from index from to the end. The current line is
    // included because it was not tried.
    auto untriedValues = [&](qsizetype from) {
        int n = 0;
        for (qsizetype j = from; j < m_contents.lines.size(); ++j)
            n += m_contents.lines[j].nSection != CloneFile::MEMORY;
        return n;
    };
    for (qsizetype i = 0; i < m_contents.lines.size(); ++i) {
        const CloneFile::Line& line = m_contents.lines[i];
        // Once the memory restore has run, it has handled every memory line, so the rest are
        // skipped here.
        if (line.nSection == CloneFile::MEMORY && memoryRestore)
            continue;
        CRadioWait::BetweenSteps();
        if (run->Cancelled() || silent >= kSilentValues) {
            stop = run->Cancelled() ? CANCELLED : SILENT;
            // When the memory restore ran, the untried count adds its own leftovers.
            m_nUntried = untriedValues(i) + (memoryRestore ? memoryRestore->GetUntried() : 0);
            break;
        }
        const CloneFile::Section& section = CloneFile::GetSection(line.nSection);
        // The range and the caption change only at a section boundary. Positions are offsets from
        // the section's first address.
        if (line.nSection != current) {
            current = line.nSection;
            m_pProgress->SetRange(0, section.nLast - section.nFirst);
            SetProgressText(section.Name());
        }
        memory = memory || line.nSection == CloneFile::MEMORY;
        // The first memory line hands the whole line list to the restore, which writes every
        // memory line itself. Without a link, the line falls through to the read below and fails.
        if (line.nSection == CloneFile::MEMORY && m_pLink) {
            memoryRestore.emplace(*m_pLink, m_contents.lines);
            const CCloneMemoryRestore::Stop ended = memoryRestore->Run(
                [&] {
                    CRadioWait::BetweenSteps();
                    return !run->Cancelled();
                },
                [&](uint32_t address) {
                    m_pProgress->SetPos(int(address - section.nFirst));
                    m_pProgress->Redraw();
                });
            m_nWritten += memoryRestore->GetWritten();
            stored += memoryRestore->GetStored();
            m_failed << memoryRestore->GetFailed();
            valuesFailed << memoryRestore->GetFailed();
            // Channels left unwritten go into m_failed by their channel address, so the caption
            // shows errors. They do not go into valuesFailed, because they are reported as
            // channels instead.
            for (const auto& [channel, result] : memoryRestore->GetLeft())
                m_failed << uint16_t(MemoryGeometry::ChannelAddress(channel));
            if (ended != CCloneMemoryRestore::STOP_NONE) {
                stop = ended == CCloneMemoryRestore::STOP_CANCELLED ? CANCELLED : SILENT;
                m_nUntried = untriedValues(i) + memoryRestore->GetUntried();
                break;
            }
            continue;
        }
        m_pProgress->SetPos(int(line.nAddress - section.nFirst));
        m_pProgress->Redraw();
        const uint16_t address = uint16_t(line.nAddress);
        uint8_t radioFirst = 0;
        uint8_t radioSecond = 0;
        // Without the radio's pair nothing can be compared, and at a
        // section's end the second byte belongs to the next area.
        // The second byte may be written back as read: it must be the radio's.
        if (!m_pLink || !m_pLink->ReadEepromConfirmed(address, radioFirst, radioSecond)) {
            m_failed << address;
            valuesFailed << address;
            if (run->Cancelled())
                cutShort = address;
            // The radio answered nothing at all.
            if (!m_pLink || m_pLink->GetFailedInARow() > 0)
                ++silent;
            continue;
        }
        // Any answered read breaks the run of silent values.
        silent = 0;
        // When a line has no second byte, the radio's own is written back. For example, a line
        // giving only 0x12, with the radio holding 0x34 0x56, writes 0x12 0x56.
        const uint8_t second = line.bSecond ? line.nSecond : radioSecond;
        const uint8_t first = RestoredFirstByte(address, line.nFirst, radioFirst);
        // A pair the radio already holds is neither written nor counted as stored.
        if (radioFirst == first && radioSecond == second)
            continue;
        m_pLink->WriteEepromWord(address, first, second);
        // m_nWritten counts the writes sent, while stored counts only those the read-back
        // confirmed.
        ++m_nWritten;
        // A restore is told apart from a failed one by reading the pair back.
        uint8_t backFirst = 0;
        uint8_t backSecond = 0;
        if (!m_pLink->ReadEepromConfirmed(address, backFirst, backSecond) || backFirst != first ||
            backSecond != second) {
            m_failed << address;
            valuesFailed << address;
            // A Cancel during the read-back marks this address as the one cut short.
            if (run->Cancelled())
                cutShort = address;
        } else {
            ++stored;
            storedAddresses << address;
        }
    }
    // Ended in this order: the controls come back on, the scope is released, and then the wait
    // itself ends.
    off.reset();
    running.reset();
    // What follows is told with the link let go: the poll and the other
    // program's requests go on while the operator reads it.
    run.reset();
    // The bar shows full at the end, whatever the outcome.
    m_pProgress->SetRange(0, 1);
    m_pProgress->SetPos(1);
    // A restore that stopped as SILENT, or any failure, channel failures included, gives "Finished
    // with errors".
    SetProgressText(stop == CANCELLED      ? QStringLiteral("Cancelled")
                    : m_failed.isEmpty() && stop == GOING ? QStringLiteral("Finished")
                                                          : QStringLiteral("Finished with errors"));
    m_pProgress->Redraw();

    QStringList parts;
    if (stop == CANCELLED)
        parts << QStringLiteral("Cancelled: the rest were not tried.");
    else if (stop == SILENT)
        parts << QStringLiteral("The FT-817 did not answer for %1 values in a row, so the rest were not tried.")
                     .arg(kSilentValues);
    // Only a restore that stopped early lists what went in, sorted by address and cut at eight.
    // For example, ten stored values show eight addresses followed by "...".
    if (stop != GOING) {
        // Which values went in, by address; the channels are told as channels.
        QList<uint16_t> written = storedAddresses;
        if (memoryRestore)
            written << memoryRestore->GetStoredAddresses();
        std::sort(written.begin(), written.end());
        QStringList addresses;
        for (int i = 0; i < written.size() && i < 8; ++i)
            addresses << QString::asprintf("%04X", written[i]);
        if (written.size() > 8)
            addresses << QStringLiteral("...");
        parts << QStringLiteral("%1 values of this file%2 were written to the FT-817%3; %4 were not tried.")
                     .arg(stored)
                     .arg(m_contents.found[CloneFile::MEMORY] ? QStringLiteral(" outside the memory channels")
                                                              : QString())
                     .arg(addresses.isEmpty() ? QString()
                                              : QStringLiteral(" (address ") + addresses.join(QStringLiteral(", ")) +
                                                    QLatin1Char(')'))
                     .arg(m_nUntried);
    }
    // The value the Cancel cut short failed because of it, not of the line.
    QList<uint16_t> failed = valuesFailed;
    // When Cancel came during the last failed value, that value is left out of the failures and
    // reported separately below.
    const bool cut = stop == CANCELLED && cutShort >= 0 && !failed.isEmpty() && failed.last() == cutShort;
    if (cut)
        failed.removeLast();
    if (!failed.isEmpty()) {
        QStringList addresses;
        for (int i = 0; i < failed.size() && i < 8; ++i)
            addresses << QString::asprintf("%04X", failed[i]);
        if (failed.size() > 8)
            addresses << QStringLiteral("...");
        // Up to eight failed addresses are listed in the order they failed, then "..." if there
        // are more.
        parts << QString::asprintf("%d of the values in this file could not be restored (address ",
                                   int(failed.size())) +
                     addresses.join(QStringLiteral(", ")) +
                     QStringLiteral(").\n\nCheck the connection to the FT-817 and restore the file again.");
    }
    if (cut)
        parts << QString::asprintf("Cancel came while the value at address %04X was restored: it may not be restored. "
                                   "Restore the file again.",
                                   cutShort);
    QList<int> untriedChannels;
    if (memoryRestore) {
        untriedChannels = memoryRestore->GetUntriedChannels();
        // The channels left unrestored are listed with their results. The advice to restore again
        // is left out after a Cancel.
        if (!memoryRestore->GetLeft().isEmpty())
            parts << QStringLiteral("These memory channels were not restored:\n") +
                         CChannelWrite::ResultLines(memoryRestore->GetLeft()) +
                         (stop == CANCELLED ? QString()
                                            : QStringLiteral("\n\nCheck the connection to the FT-817 and restore the "
                                                             "file again."));
    } else if (m_contents.found[CloneFile::MEMORY] && stop != GOING) {
        // When the file has memories but the restore stopped before reaching them, every channel
        // counts as untried.
        for (int c = 0; c < int(GetSettings().GetMemoryChannelCount()); ++c)
            untriedChannels << c;
    }
    if (!untriedChannels.isEmpty())
        parts << QStringLiteral("These memory channels were not tried, and were left as they were: %1.")
                     .arg(CRadioMemoryList::ChannelRanges(untriedChannels));
    // Told beside what was not: the channels that hold what the file gives.
    if (!parts.isEmpty() && memoryRestore && !memoryRestore->GetRestored().isEmpty())
        parts.insert(stop != GOING ? 1 : 0, QStringLiteral("These memory channels were restored: %1.")
                                                .arg(CRadioMemoryList::ChannelRanges(memoryRestore->GetRestored())));
    // The box appears only when there is something to report. Its icon is a warning only for a
    // Cancel with no failed value; otherwise it is an error.
    if (!parts.isEmpty())
        platform::messageBox(this, parts.join(QStringLiteral("\n\n")), QStringLiteral("Restore"),
                             int(platform::MB_OK) |
                                 (stop == CANCELLED && failed.isEmpty() ? platform::MB_ICONWARNING
                                                                       : platform::MB_ICONERROR));
    // A radio that answers nothing has no channels to read back: the lists
    // show what the restore is known to have left.
    if (memory && stop != SILENT) {
        // Channels are read back unless the radio went silent, through the registered reloader or
        // else the memory commands. After silence, only the list is shown as it stands.
        if (memoryReloader())
            memoryReloader()(this);
        else
            MemoryCommands::ReloadMemory(this);
    } else if (memory && memoryListShower()) {
        memoryListShower()();
    }
}

void CCloneLoadDialog::reject()
{
    // While the radio is written, Cancel, Escape and the close box give the
    // restore up; the dialog stays open and says what was restored.
    if (m_pRun) {
        m_pRun->Cancel();
        return;
    }
    QDialog::reject();
}
