-- The piece "$SerialText" whose last movement was in store $StoreId (0: any store): item,
-- text, piece, in line, out line, return line, effect of that movement.
CALL StoreFindDetSerials('$SerialText', $StoreId)
