-- The rights of one role: a line "window class=rights character" per window that has a
-- character for the role, with the window id kept beside it.
SELECT CONCAT(FormClass, '=', SUBSTRING(Rules, $RuleId, 1)), FormId
FROM admn_forms
WHERE ($RuleId > 0) AND (FormClass <> '') AND (CHAR_LENGTH(Rules) >= $RuleId)
ORDER BY FormId
