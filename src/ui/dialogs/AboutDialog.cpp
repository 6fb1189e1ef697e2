/*
 * Builds the modal, fixed-size about box: a logo from the first splash frame, the program's name
 * and version, a form of linked library versions, and a form of the emulators found with their
 * paths. Each text is a plain-text, mouse-selectable label with its own object name, made by the
 * local helper. The layout is fixed to its size hint, so the box is sized before it is centred.
 * showModal runs one box on the stack and returns when it closes.
 */
#include "ui/dialogs/AboutDialog.h"

#include "archive/LibraryVersions.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "launch/EmulatorsFound.h"
#include "ui/WindowPlacement.h"
#include "ui/dialogs/SplashFrames.h"

#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Plain text stops a version or path that looks like markup from being drawn as rich text, and
// selection lets the user copy a path.
QLabel *plainLabel(const QString &text, const char *name, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("aboutForm"));
    setModal(true);
    // The language editor trims its texts: the blank before the version is
    // the program's.
    setWindowTitle(currentMessage(Message::AboutTitle).trimmed() + QLatin1Char(' ') +
                   versionText());

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Picture1"));
    logo->setTextFormat(Qt::PlainText);
    // The frames are drawn with an argument of 96 and only the first one is used; with no frames
    // the logo label stays empty and the box still opens.
    const QList<QImage> frames = drawSplashFrames(96);
    if (!frames.isEmpty())
        logo->setPixmap(QPixmap::fromImage(frames.first()));
    logo->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto *name = plainLabel(QStringLiteral("Pelmaro ") + versionText(), "programNameLabel", this);
    QFont big = name->font();
    // The name is 1.6 times its default point size and bold; a 9-point font gives 14.4 points.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    name->setFont(big);
    auto *subtitle = plainLabel(currentMessage(Message::AboutSubtitle), "Label1", this);

    auto *libraries = new QFormLayout;
    libraries->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
    libraries->addRow(plainLabel(QStringLiteral("Qt"), "qtNameLabel", this),
                      plainLabel(QString::fromLatin1(qVersion()), "qtVersionLabel", this));
    libraries->addRow(plainLabel(QStringLiteral("libzip"), "libzipNameLabel", this),
                      plainLabel(libzipVersionText(), "libzipVersionLabel", this));
    libraries->addRow(plainLabel(QStringLiteral("zlib"), "zlibNameLabel", this),
                      plainLabel(zlibVersionText(), "zlibVersionLabel", this));
    libraries->addRow(plainLabel(QStringLiteral("libdeflate"), "libdeflateNameLabel", this),
                      plainLabel(libdeflateVersionText(), "libdeflateVersionLabel", this));

    auto *emulators = new QFormLayout;
    emulators->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
    // One row per emulator, in the order findEmulators returns them; an empty executable path
    // shows the not-available message instead.
    for (const EmulatorFound &emulator : findEmulators()) {
        const QString found = emulator.executablePath.isEmpty()
                                  ? currentMessage(Message::NotAvailable)
                                  : emulator.executablePath;
        // The path label's object name is the emulator's name lower-cased plus "PathLabel", so
        // "Foo" gives "fooPathLabel"; every name label on the left shares the object name
        // "emulatorNameLabel".
        const QByteArray objectName = emulator.name.toLower().toLatin1() + "PathLabel";
        emulators->addRow(plainLabel(emulator.name, "emulatorNameLabel", this),
                          plainLabel(found, objectName.constData(), this));
    }

    auto *text = new QVBoxLayout;
    text->setSpacing(4);
    text->addWidget(name);
    text->addWidget(subtitle);
    text->addSpacing(12);
    text->addWidget(plainLabel(currentMessage(Message::LibrariesInUse), "librariesLabel", this));
    text->addLayout(libraries);
    text->addSpacing(8);
    text->addWidget(plainLabel(currentMessage(Message::EmulatorsFound), "emulatorsLabel", this));
    text->addLayout(emulators);
    text->addStretch(1);

    auto *top = new QHBoxLayout;
    top->setSpacing(18);
    top->addWidget(logo, 0, Qt::AlignTop);
    top->addLayout(text, 1);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okCommand"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 14);
    layout->addLayout(top);
    layout->addSpacing(10);
    layout->addLayout(buttons);
    // SetFixedSize makes the dialog take its layout's size hint and refuse resizing, so adjustSize
    // sets the final size before centreOnScreen reads it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    centreOnScreen(this);
}

void AboutDialog::showModal(QWidget *parent) {
    // The box lives only for this exec call and is destroyed when it returns; its result is not
    // read.
    AboutDialog form(parent);
    form.exec();
}

// The same fixed text goes into both the window title and the name label.
QString AboutDialog::versionText() {
    return QStringLiteral("1.1");
}
