SELECT id, up_id FROM depots START WITH up_id IS NULL CONNECT BY NOCYCLE PRIOR id = up_id AND PRIOR zone * 2 = zone
