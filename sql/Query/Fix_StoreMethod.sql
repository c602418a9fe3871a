-- Item $ItemId is kept at average price from now on; all its lines wait for costing again.
UPDATE stor_items SET StoreMethod = 1 WHERE ItemId = $ItemId;
UPDATE doc_det SET IsDirty = 1 WHERE ItemId = $ItemId;
