COMMENT IF EXISTS ON COLUMN parcels.heft IS 'weight in kg'; COMMENT ON TABLE parcels IS NULL
