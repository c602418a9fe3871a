-- The user of a log-in: one row of user id, role, branch (0: all branches) and name.
-- "$Password" is the hex hash of the typed password with the user's salt, never the
-- password itself; a user without a password hash cannot log in.
SELECT UserId, RuleId, BranchId, UserName
FROM admn_users
WHERE (UserName = '$Name') AND (UserPassword <> '') AND (UserPassword = '$Password')
