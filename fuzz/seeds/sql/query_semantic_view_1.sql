SELECT sv.* FROM SEMANTIC_VIEW(db.yard_model WHERE bay.city <> 'x' METRICS bay.*, f(lot) DIMENSIONS bay.city FACTS *) AS sv (c1, c2)
