#pragma once

#include <QtGlobal>
#include <algorithm>
#include <cstddef>
#include <vector>

// The rows of a record set in their order, one word each. While rows are only appended (a
// result read in its own order, a row added at the end) they are one flat array, read at
// the cost of an array. The first row put in or taken out elsewhere splits them into blocks
// of a few thousand: from then on such a row moves the words of its own block and the starts
// of the blocks after it, not every row after it, so a table view's saved row costs the same
// in a view of 10,000 rows as in one of a million. Reading the row after the one read last (a
// walk) finds it in the same block without a search.
class TRowIndex
{
public:
    using value_type = quintptr;

    size_t size() const { return FBlocked ? FSize : FFlat.size(); }
    bool empty() const { return size() == 0; }
    void clear()
    {
        FFlat.clear();
        FBlocks.clear();
        FStarts.clear();
        FSize = 0;
        FLast = 0;
        FBlocked = false;
    }
    // Room for N rows appended in order (a result's rows as they are first reached).
    void reserve(size_t N)
    {
        if (!FBlocked)
            FFlat.reserve(N);
    }

    value_type &operator[](size_t I) { return FBlocked ? at(I) : FFlat[I]; }
    value_type operator[](size_t I) const { return FBlocked ? const_cast<TRowIndex *>(this)->at(I) : FFlat[I]; }
    value_type back() const { return FBlocked ? FBlocks.back().back() : FFlat.back(); }

    void push_back(value_type V)
    {
        if (!FBlocked) {
            FFlat.push_back(V);
            return;
        }
        if (FBlocks.empty() || FBlocks.back().size() >= MaxBlock) {
            FStarts.push_back(FSize);
            FBlocks.emplace_back();
            FBlocks.back().reserve(MaxBlock);
        }
        FBlocks.back().push_back(V);
        ++FSize;
    }

    // V put before row I (I == size(): appended).
    void insert(size_t I, value_type V)
    {
        if (I >= size()) {
            push_back(V);
            return;
        }
        toBlocks();
        const size_t b = blockOf(I);
        std::vector<value_type> &block = FBlocks[b];
        block.insert(block.begin() + std::ptrdiff_t(I - FStarts[b]), V);
        for (size_t k = b + 1; k < FStarts.size(); ++k)
            ++FStarts[k];
        ++FSize;
        if (block.size() >= 2 * MaxBlock)
            split(b);
    }

    void erase(size_t I)
    {
        toBlocks();
        const size_t b = blockOf(I);
        std::vector<value_type> &block = FBlocks[b];
        block.erase(block.begin() + std::ptrdiff_t(I - FStarts[b]));
        for (size_t k = b + 1; k < FStarts.size(); ++k)
            --FStarts[k];
        --FSize;
        if (block.empty()) {
            FBlocks.erase(FBlocks.begin() + std::ptrdiff_t(b));
            FStarts.erase(FStarts.begin() + std::ptrdiff_t(b));
            FLast = 0;
        }
    }

    // The row at From taken out and put at To, the rows between moving up or down by one.
    void move(size_t From, size_t To)
    {
        if (From == To)
            return;
        const value_type v = (*this)[From];
        erase(From);
        insert(To, v);
    }

private:
    static constexpr size_t MaxBlock = 2048;

    size_t blockOf(size_t I) const
    {
        // The block read last and the one after it first: a walk stays there.
        if (FLast < FBlocks.size()) {
            if (I >= FStarts[FLast] && I - FStarts[FLast] < FBlocks[FLast].size())
                return FLast;
            const size_t n = FLast + 1;
            if (n < FBlocks.size() && I >= FStarts[n] && I - FStarts[n] < FBlocks[n].size())
                return FLast = n;
        }
        const auto it = std::upper_bound(FStarts.begin(), FStarts.end(), I);
        return FLast = size_t(it - FStarts.begin()) - 1;
    }

    value_type &at(size_t I)
    {
        const size_t b = blockOf(I);
        return FBlocks[b][I - FStarts[b]];
    }

    // The flat rows cut into blocks, once.
    void toBlocks()
    {
        if (FBlocked)
            return;
        FSize = FFlat.size();
        for (size_t start = 0; start < FSize; start += MaxBlock) {
            FStarts.push_back(start);
            FBlocks.emplace_back(FFlat.begin() + std::ptrdiff_t(start),
                                 FFlat.begin() + std::ptrdiff_t(std::min(FSize, start + MaxBlock)));
        }
        std::vector<value_type>().swap(FFlat);
        FLast = 0;
        FBlocked = true;
    }

    void split(size_t B)
    {
        std::vector<value_type> &block = FBlocks[B];
        const size_t half = block.size() / 2;
        std::vector<value_type> tail(block.begin() + std::ptrdiff_t(half), block.end());
        block.resize(half);
        FBlocks.insert(FBlocks.begin() + std::ptrdiff_t(B + 1), std::move(tail));
        FStarts.insert(FStarts.begin() + std::ptrdiff_t(B + 1), FStarts[B] + half);
        FLast = B;
    }

    std::vector<value_type> FFlat;
    bool FBlocked = false;
    std::vector<std::vector<value_type>> FBlocks;
    // The row number of each block's first row.
    std::vector<size_t> FStarts;
    size_t FSize = 0;
    mutable size_t FLast = 0;
};
