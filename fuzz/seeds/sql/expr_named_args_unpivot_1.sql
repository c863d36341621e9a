SELECT scale_by(v, factor = 2, mode := 'x', k => 1) FROM read_csv('t.csv', header = true) UNPIVOT((q, c) FOR h IN ((q1, c1), (q2, c2)))
