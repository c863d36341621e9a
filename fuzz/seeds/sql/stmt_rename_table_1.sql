RENAME TABLE ops.a1 TO ops.b1, ops.a2 TO ops.b2
