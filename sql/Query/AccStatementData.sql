-- The items of a financial statement in position order.
SELECT ItemId, ItemIdx, ItemNameA, ItemNameL, ItemLocation, ItemType, UnderLine, FirstChildItemIdx, DemoValue, ItemSgn
FROM acc_statement
WHERE StatementId = $StatementId
ORDER BY ItemIdx
