ALTER TABLE parcels CLUSTER BY (route_id, to_date(shipped_at)), SUSPEND RECLUSTER;
ALTER TABLE parcels SWAP WITH parcels_stage;
ALTER TABLE parcels SET (fillfactor = 70), OWNER TO dispatcher
