// The prices of an item's five lists as a sale reads them: a list left blank sells at the
// sale price (list 1) and sets no floor under a discount; the lowest price allowed down to a
// list is that list's price, else the nearest list above it that has one (list 2 the last).

#include <gtest/gtest.h>

#include "stores/ItemUnits.h"

namespace {

TEST(ListPrices, BlankListsSellAtTheSalePriceAndSetNoFloor)
{
    const struct
    {
        const char *Prices[5];
        const char *Sale;   // SalePriceOfList of lists 1 to 5
        const char *Lowest; // LowestPriceOfList of lists 1 to 5
    } cases[] = {
        {{"100", "0", "0", "0", "0"}, "100|100|100|100|100", "100|0|0|0|0"},
        {{"152.37", "140", "0", "0", "0"}, "152.37|140|152.37|152.37|152.37", "152.37|140|140|140|140"},
        {{"100", "95", "0", "85", "0"}, "100|95|100|85|100", "100|95|95|85|85"},
        {{"100", "0", "90", "0", "0"}, "100|100|90|100|100", "100|0|90|90|90"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Sale);
        TStoreItemUnit u;
        for (int l = 0; l < 5; ++l)
            u.SetPrices(l, Money::fromString(QLatin1String(c.Prices[l])));
        QStringList sale, lowest;
        for (int l = 0; l < 5; ++l) {
            sale << u.SalePriceOfList(l).toString();
            lowest << u.LowestPriceOfList(l).toString();
        }
        EXPECT_EQ(sale.join(QLatin1Char('|')), QString::fromLatin1(c.Sale));
        EXPECT_EQ(lowest.join(QLatin1Char('|')), QString::fromLatin1(c.Lowest));
    }
}

} // namespace
