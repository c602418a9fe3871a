#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <vector>

// The page and column layout of a window's report grid. Its stored form (the grid cache
// file) is 80 little-endian bytes followed by 8 bytes per column; Maps and DetailsWidth
// live in memory only and are written as 0.
struct TRepStyle
{
    qint32 FormStyle = 0;
    float PaperWidth = 0;
    float PaperHeight = 0;
    quint8 PaperOrient = 0;
    float HeaderHeight = 0;
    float FooterHeight = 0;
    float DetHeaderHeight = 0;
    float DetFooterHeight = 0;
    quint8 DetLineStyle = 0;
    bool MultyRowPages = false;
    bool Initialized = false;
    float Marg[4] = {0, 0, 0, 0}; // left, top, right, bottom
    std::vector<int> Maps;
    std::vector<float> DetailsWidth;
    qint32 ColsCount = 0;
    qint32 ExpandColIndex = 0;
    bool ExpandToFitPage = false;
    bool SetupForm = false;
    bool LoadFromDb = false;
    double MoreData = 0;

    static constexpr int StoredSize = 80;
    QByteArray ToBytes() const;
    // False (and nothing changed) when Bytes is shorter than the stored record.
    bool FromBytes(const QByteArray &Bytes);
};

// One column of a report grid: width in millimetres, visibility and display position.
struct TGridCol
{
    float mmWidth = 0;
    bool Visible = true;
    quint8 Position = 0;

    static constexpr int StoredSize = 8;
};

// The grid cache file's bytes: the style record, then the columns.
QByteArray RepLayoutToBytes(const TRepStyle &RS, const std::vector<TGridCol> &Cols);
// False for a damaged file (too short, or columns not filling whole 8-byte slots).
bool RepLayoutFromBytes(const QByteArray &Bytes, TRepStyle &RS, std::vector<TGridCol> &Cols);
