SELECT * FROM crates |> PIVOT(SUM(weight) AS w, COUNT(*) FOR yard.bay IN (ANY ORDER BY bay DESC)) pv |> PIVOT(MAX(w) FOR bay IN ('e' AS e, 'w'))
