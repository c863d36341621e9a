ALTER POLICY p_depot ON parcels TO dispatcher, CURRENT_USER USING (depot_id = 3) WITH CHECK (heft < 100)
