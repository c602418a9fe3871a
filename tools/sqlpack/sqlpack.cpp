// sqlpack OUT SQLDIR [SQLDIR...]: packs every file SQLDIR/<Type>/<Name>.<ext> of each folder
// (sources and generated scripts) into the zip archive OUT
// as the entry <TYPE>/<Name> (the type upper-cased, the name as written, the extension
// dropped). The program looks entries up without regard to case, so two files whose
// entries differ only in case are refused. Entries are written in sorted order with a
// fixed time stamp, so the same sources always give the same archive.
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

int fail(const std::string &msg)
{
    std::fprintf(stderr, "sqlpack: %s\n", msg.c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return fail("usage: sqlpack OUT SQLDIR [SQLDIR...]");
    const fs::path out = argv[1];

    // upper-cased entry name -> (entry name, source file)
    std::map<std::string, std::pair<std::string, fs::path>> entries;
    for (int a = 2; a < argc; ++a) {
        const fs::path root = argv[a];
        if (!fs::is_directory(root))
            return fail("not a folder: " + root.string());
        for (const auto &typeDir : fs::directory_iterator(root)) {
            if (!typeDir.is_directory())
                continue;
            const std::string type = upper(typeDir.path().filename().string());
            for (const auto &file : fs::directory_iterator(typeDir.path())) {
                if (!file.is_regular_file())
                    continue;
                const std::string name = file.path().stem().string();
                if (name.empty() || name[0] == '.')
                    continue;
                const std::string entry = type + "/" + name;
                const auto [it, added] = entries.emplace(upper(entry), std::make_pair(entry, file.path()));
                if (!added)
                    return fail("two sources for the entry " + entry + ": " + it->second.second.string() + " and "
                                + file.path().string());
            }
        }
    }

    const fs::path tmp = out.string() + ".tmp";
    fs::remove(tmp);
    int err = 0;
    zip_t *za = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (za == nullptr)
        return fail("cannot create " + tmp.string());
    // The sources are kept in memory until zip_close writes them.
    std::vector<std::string> contents;
    contents.reserve(entries.size());
    for (const auto &[key, value] : entries) {
        std::ifstream in(value.second, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        if (!in.good() && !in.eof()) {
            zip_discard(za);
            return fail("cannot read " + value.second.string());
        }
        contents.push_back(ss.str());
        zip_source_t *src = zip_source_buffer(za, contents.back().data(), contents.back().size(), 0);
        if (src == nullptr) {
            zip_discard(za);
            return fail("out of memory");
        }
        const zip_int64_t idx = zip_file_add(za, value.first.c_str(), src, ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            zip_source_free(src);
            const std::string msg = zip_strerror(za);
            zip_discard(za);
            return fail("cannot add " + value.first + ": " + msg);
        }
        zip_file_set_mtime(za, zip_uint64_t(idx), 315532800 /* 1980-01-01 */, 0);
    }
    if (zip_close(za) != 0) {
        const std::string msg = zip_strerror(za);
        zip_discard(za);
        return fail("cannot write " + tmp.string() + ": " + msg);
    }
    std::error_code ec;
    if (entries.empty()) {
        // libzip writes no file for an archive without entries: write the bare end record.
        std::ofstream empty(tmp, std::ios::binary | std::ios::trunc);
        const char eocd[22] = {'P', 'K', 5, 6};
        empty.write(eocd, sizeof(eocd));
        if (!empty.good())
            return fail("cannot write " + tmp.string());
    }
    fs::rename(tmp, out, ec);
    if (ec)
        return fail("cannot replace " + out.string() + ": " + ec.message());
    return 0;
}
