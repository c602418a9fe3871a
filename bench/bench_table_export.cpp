// Table exports of a 100,000-row, 8-column report: the CSV and XLSX renderers against
// writing the same bytes raw (a plain file write; a zip of the same prepared parts at the
// same level), and the peak memory of an export measured in a child process.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <memory>
#include <vector>

#include "reportengine/FileRenderer.h"
#include "reportengine/ReportBase.h"

using namespace report;

namespace {

// Feeds one lazily built table of generated cells through the report's renderers, with a callback
// handing out cell text as it is asked for. Each timed export leaves its file in a shared
// temporary directory, and the matching raw benchmark loads that file before its own timed loop,
// making it first if it is absent. Peak memory is taken from forked children that each build a
// fresh table, so that benchmark has to run before the shared table exists, or the children would
// start out with its pages.
constexpr int Rows = 100000;
constexpr int Cols = 8;

// Captions and data cells read their text from the report, as the text fields do.
class BenchText : public TVR_Field {
public:
    using TVR_Field::TVR_Field;
    QString Text;
    QString GetFormatedText() override
    {
        // Starts from the field's own text, so a caption keeps it unless the report replaces it.
        QString text = Text;
        TVReportBase *rep = ParentSec()->Report();
        // Captions pass -1 because they belong to no data row; data fields pass the section's
        // current row and their column code.
        rep->ReportReadTextField(GetIsDbField() ? ParentSec()->GetCurrentRow() : -1, GetFieldCode(), text);
        return text;
    }
};

const TVR_FieldClass benchTextClass{vrftText, false, QStringLiteral("BenchText"),
                                    [](const TVR_FieldClass *c, TVR_Section *s) { return std::make_shared<BenchText>(c, s); }};
const TVR_FieldClass benchDataClass{vrftDbText, true, QStringLiteral("BenchData"),
                                    [](const TVR_FieldClass *c, TVR_Section *s) { return std::make_shared<BenchText>(c, s); }};

struct Table {
    std::vector<QString> cells; // row-major
    TVReportBase rep;
    Table()
    {
        // Both types must be registered before AddField below asks for them. The checks let a
        // second Table in the same process skip registration.
        if (!FieldTypeRegistrar().ClassByType(vrftText))
            FieldTypeRegistrar().RegisterClass(&benchTextClass);
        if (!FieldTypeRegistrar().ClassByType(vrftDbText))
            FieldTypeRegistrar().RegisterClass(&benchDataClass);
        cells.reserve(size_t(Rows) * Cols);
        // Mixes three kinds of text: for row 3, column 0 gives "3", column 1 gives "Item 3" with
        // its Arabic half, and column 2 gives 3 * 1.25 + 2 = "5.75".
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c)
                cells.push_back(c == 0 ? QString::number(r)
                                : c % 2 ? QStringLiteral("Item %1 / صنف %2").arg(r).arg(c)
                                        : QString::number(r * 1.25 + c, 'f', 2));
        TVR_SectionMain *main = rep.Page()->GetMainDetails();
        for (int c = 0; c < Cols; ++c) {
            // The cast is unchecked and relies on vrftText fields being made by the BenchText
            // factory.
            auto cap = std::static_pointer_cast<BenchText>(main->GetHeader()->AddField(vrftText));
            cap->Text = QStringLiteral("Column %1").arg(c);
            cap->AssignBounds(20.0 * c, 0, 20, 5);
            auto data = main->GetDetails()->AddField(vrftDbText);
            data->AssignBounds(20.0 * c, 0, 20, 5);
            // The code is the column index, which the callback uses to find the cell.
            data->SetFieldCode(c);
        }
        // Captures this, so a Table must stay at one address while its report is in use. Row 3,
        // code 2 reads cell 3 * 8 + 2 = 26; nothing checks the range.
        rep.OnReadDataField = [this](TVReportBase *, int row, int code, QString &text) {
            text = cells[size_t(row) * Cols + size_t(code)];
        };
        rep.SetRowCount(Rows);
    }
    void exportTo(bool xlsx, const QString &file)
    {
        // A new renderer is made for each call, while the report's layout and cells are reused.
        auto r = xlsx ? CreateRender_ExcelN(true, &rep) : CreateRender_CSV(true, &rep);
        r->SetFileName(file);
        rep.Render();
    }
};

Table &table()
{
    static Table t;
    return t;
}

QTemporaryDir &dir()
{
    static QTemporaryDir d;
    return d;
}

QByteArray readAll(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void BM_CsvExport(benchmark::State &state)
{
    const QString file = dir().filePath("bench.csv");
    for (auto _ : state)
        table().exportTo(false, file);
    state.counters["bytes"] = double(QFile(file).size());
}

// The same bytes written with one plain file write.
void BM_CsvRawWrite(benchmark::State &state)
{
    const QString src = dir().filePath("bench.csv");
    if (!QFile::exists(src))
        table().exportTo(false, src);
    // Read before the loop, so only opening, writing and closing the copy are timed.
    const QByteArray bytes = readAll(src);
    const QString file = dir().filePath("raw.csv");
    for (auto _ : state) {
        QFile f(file);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        f.close();
    }
}

void BM_XlsxExport(benchmark::State &state)
{
    const QString file = dir().filePath("bench.xlsx");
    for (auto _ : state)
        table().exportTo(true, file);
    state.counters["bytes"] = double(QFile(file).size());
}

// The nine parts the export wrote, zipped again at the same level.
void BM_XlsxRawZip(benchmark::State &state)
{
    const QString src = dir().filePath("bench.xlsx");
    if (!QFile::exists(src))
        table().exportTo(true, src);
    std::vector<std::pair<QByteArray, QByteArray>> parts;
    int err = 0;
    // If the archive can't be opened, in is null, the loop is skipped and parts stays empty.
    zip_t *in = zip_open(QFile::encodeName(src).constData(), ZIP_RDONLY, &err);
    for (zip_int64_t i = 0; in && i < zip_get_num_entries(in, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(in, zip_uint64_t(i), 0, &st);
        // st.size is the uncompressed size, matching what zip_fread delivers.
        QByteArray data(qsizetype(st.size), '\0');
        zip_file_t *f = zip_fopen_index(in, zip_uint64_t(i), 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        // The name is copied because st.name belongs to the archive, which is closed before the
        // timed loop.
        parts.emplace_back(QByteArray(st.name), data);
    }
    if (in)
        zip_close(in);
    const QByteArray file = QFile::encodeName(dir().filePath("raw.xlsx"));
    for (auto _ : state) {
        zip_t *z = zip_open(file.constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        for (const auto &[name, data] : parts) {
            // The final 0 leaves the buffer owned by parts, which must stay alive until zip_close
            // has read it.
            zip_source_t *s = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
            const zip_int64_t idx = zip_file_add(z, name.constData(), s, ZIP_FL_ENC_UTF_8);
            zip_set_file_compression(z, zip_uint64_t(idx), ZIP_CM_DEFLATE, 6);
        }
        // libzip compresses and writes the added entries here, so the close has to be inside the
        // timed loop.
        zip_close(z);
    }
}

// Peak resident memory (kB) of a child that builds the table and, with export set, exports it.
long childPeakKb(int kind)
{
    const pid_t pid = fork();
    if (pid == 0) {
        Table t;
        // Kind 1 exports CSV and kind 2 XLSX; 0 matches neither and gives the table-only baseline.
        if (kind == 1)
            t.exportTo(false, dir().filePath("mem.csv"));
        else if (kind == 2)
            t.exportTo(true, dir().filePath("mem.xlsx"));
        // Skips static destructors and exit handlers, which in a forked child would act on state
        // inherited from the parent.
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    // Waits for this one child and takes its own usage, so earlier children don't affect the
    // figure.
    wait4(pid, &status, 0, &usage);
    return usage.ru_maxrss;
}

void BM_PeakMemory(benchmark::State &state)
{
    long data = 0;
    long csv = 0;
    long xlsx = 0;
    for (auto _ : state) {
        data = childPeakKb(0);
        csv = childPeakKb(1);
        xlsx = childPeakKb(2);
    }
    state.counters["data_only_kB"] = double(data);
    state.counters["csv_peak_kB"] = double(csv);
    state.counters["xlsx_peak_kB"] = double(xlsx);
    // Subtracting the baseline leaves what the export itself added: peaks of 150,000 and 152,000
    // kB would give 2,000.
    state.counters["csv_extra_kB"] = double(csv - data);
    state.counters["xlsx_extra_kB"] = double(xlsx - data);
}

} // namespace

// First, while the process holds no table of its own.
BENCHMARK(BM_PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
// Each export is registered ahead of its raw counterpart, which then normally finds the file
// already written.
BENCHMARK(BM_CsvExport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CsvRawWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_XlsxExport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_XlsxRawZip)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
