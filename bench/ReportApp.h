#pragma once

// What the report benchmarks set up around the engine before their windows' builders run:
// the application helper in English with its settings read, the document helper, and the
// named statements read from the source tree (sql/Query/<Name>.sql) as the builders ask for
// them.

#include <memory>

class TAppHelper;
class TDocHelper;
class TEngineMySql;

namespace bench {

class TReportApp
{
public:
    TReportApp();
    ~TReportApp();

    void Start(TEngineMySql *Engine);
    // Undoes Start (the process-wide hooks first); before the server stops.
    void Stop();

private:
    std::unique_ptr<TAppHelper> FApp;
    std::unique_ptr<TDocHelper> FHelper;
};

} // namespace bench
