#include "online/updatenoticedlg.h"

#include "core/programbitmaps.h"
#include "platform/dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {
namespace {

constexpr const char* kTexts[] = {
    "Before completing your return, it is a good idea to make sure that you have the latest "
    "version of Quorva installed.",
    "The process is as simple as clicking on the Check Updates button below, and Quorva will "
    "determine whether you have the latest version.",
    "If a program update is available, you will be prompted to download and install the "
    "update.",
};

} // namespace

CUpdateNoticeDlg::CUpdateNoticeDlg(QWidget* parent) : CTiledDialog(parent) {
    setWindowTitle(QStringLiteral("Quorva Update"));
    pf::setCtrlId(this, 709);
    auto* layout = new QHBoxLayout(this);
    auto* logo = new QLabel(this);
    logo->setPixmap(programPixmap("IDB_SPLASH", devicePixelRatioF())
                        .scaledToWidth(160 * devicePixelRatioF(), Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignTop);
    layout->addWidget(logo);
    auto* column = new QVBoxLayout;
    for (const char* text : kTexts) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setWordWrap(true);
        column->addWidget(label);
    }
    column->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    pf::setCtrlId(close, IdClose);
    auto* check = new QPushButton(QStringLiteral("Check Updates"), this);
    pf::setCtrlId(check, IdCheckUpdates);
    check->setDefault(true);
    buttons->addWidget(close);
    buttons->addWidget(check);
    column->addLayout(buttons);
    layout->addLayout(column, 1);
    setFixedWidth(pf::dluToPixelsX(320));
    connect(close, &QPushButton::clicked, this, [this] { done(IdClose); });
    connect(check, &QPushButton::clicked, this, [this] { done(IdCheckUpdates); });
}

} // namespace qv
