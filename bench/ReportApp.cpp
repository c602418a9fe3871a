#include "ReportApp.h"

#include <QFile>
#include <QIODevice>
#include <QString>

#include "appcore/AppBaseHelper.h"
#include "documents/DocHelper.h"
#include "foundation/BiRecords.h"
#include "foundation/db/EngineMySql.h"
#include "trade/TradeSql.h"

namespace bench {

TReportApp::TReportApp() = default;
TReportApp::~TReportApp() = default;

void TReportApp::Start(TEngineMySql *Engine)
{
    FApp = std::make_unique<TAppHelper>();
    FApp->SetDbEngine(Engine);
    FApp->SetLang(loLatin);
    WorkLang = loLatin;
    FApp->GetSettings();
    FHelper = std::make_unique<TDocHelper>(Engine);
    FDocHelper = FHelper.get();
    FTradeSqlReader = [](const QString &Name) {
        QFile f(QStringLiteral(DUKANOR_SOURCE_DIR "/sql/Query/") + Name + QStringLiteral(".sql"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
}

void TReportApp::Stop()
{
    FTradeSqlReader = nullptr;
    FDocHelper = nullptr;
    FHelper.reset();
    FApp.reset();
}

} // namespace bench
