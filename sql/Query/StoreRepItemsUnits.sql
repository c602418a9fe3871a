-- The units: code, Arabic name, Latin name.
SELECT UnitCode, UnitNameA, UnitNameL FROM stor_units ORDER BY LENGTH(UnitCode), UnitCode, UnitId
