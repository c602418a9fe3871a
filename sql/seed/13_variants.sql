-- The trades: the label of the prescribing doctor's box of the pharmacy's sales windows.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('LblDoctor', 0, 'الطبيب', 'Doctor');
