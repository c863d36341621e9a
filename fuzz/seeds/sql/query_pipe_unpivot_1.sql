SELECT * FROM crates |> UNPIVOT(weight FOR 'bay' IN (e_w, w_w)) AS up |> TABLESAMPLE SYSTEM (5 PERCENT)
