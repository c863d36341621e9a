ALTER VIEW v_parcels (pid, rid) WITH (check_option = 'local') AS SELECT parcel_id, route_id FROM parcels WHERE heft > 1
