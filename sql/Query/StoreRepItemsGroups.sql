-- The item groups in use: code, Arabic name, Latin name.
SELECT GroupCode, GroupNameA, GroupNameL FROM stor_it_groups WHERE Deleted = 0
ORDER BY LENGTH(GroupCode), GroupCode, GroupId
