-- The record view and the eight statistics tables of a section database.

-- One row per record, counting one, with the standard-ship factor of the record's length
-- class in the section's own set (none for a class outside the set, which then adds nothing
-- to a standard sum). Unaggregated, so the engine's range on gcrq, and sddm in the slot
-- routines, reach the record index ix_t_qvclgcb_window.
CREATE VIEW t_qvclgcbTJ AS
SELECT q.gcrq AS gcrq, q.sddm AS sddm, q.hxmc AS hxmc, q.cxdm AS cxdm, q.cddm AS cddm,
       c.cdstd AS cdstd, 1 AS 记录数
FROM t_qvclgcb AS q
LEFT JOIN tc_cbcd AS c
  ON c.cddm = q.cddm AND c.cdlx = (SELECT y.cdlx FROM t_yhxx AS y ORDER BY y.id LIMIT 1);

CREATE TABLE tj_avg (
  YearMonth TEXT COLLATE NOCASE, sddm INTEGER,
  avgThrough REAL, avgStdThrough REAL, avgUp REAL, avgStdUp REAL, avgDown REAL, avgStdDown REAL
) STRICT;
CREATE TABLE tj_avgcx (
  YearMonth TEXT COLLATE NOCASE, sddm INTEGER, cxdm INTEGER,
  avgcx REAL, avgstdcx REAL, avgUpcx REAL, avgUpstdcx REAL, avgDowncx REAL, avgDownstdcx REAL,
  percentcx REAL, percentstdcx REAL, percentUpcx REAL, percentUpstdcx REAL,
  percentDowncx REAL, percentDownstdcx REAL
) STRICT;
CREATE TABLE tj_avgcd (
  YearMonth TEXT COLLATE NOCASE, sddm INTEGER, cddm INTEGER,
  avgcd REAL, avgUpcd REAL, avgDowncd REAL,
  percentcd REAL, percentUpcd REAL, percentDowncd REAL
) STRICT;
CREATE TABLE tj_avgcxcd (
  YearMonth TEXT COLLATE NOCASE, sddm INTEGER, cxdm INTEGER, cddm INTEGER,
  avgcxcd REAL, avgUpcxcd REAL, avgDowncxcd REAL
) STRICT;
CREATE TABLE tj_Yearavg (
  YearMonth TEXT COLLATE NOCASE, sddm INTEGER,
  avgThrough REAL, avgStdThrough REAL, avgUp REAL, avgStdUp REAL, avgDown REAL, avgStdDown REAL
) STRICT;
CREATE TABLE tj_Yearavgcx (
  YearMonth TEXT COLLATE NOCASE, sddm INTEGER, cxdm INTEGER,
  avgcx REAL, avgstdcx REAL, avgUpcx REAL, avgUpstdcx REAL, avgDowncx REAL, avgDownstdcx REAL,
  percentcx REAL, percentstdcx REAL, percentUpcx REAL, percentUpstdcx REAL,
  percentDowncx REAL, percentDownstdcx REAL
) STRICT;
CREATE TABLE tj_Yearavgcd (
  YearMonth TEXT COLLATE NOCASE, sddm INTEGER, cddm INTEGER,
  avgcd REAL, avgUpcd REAL, avgDowncd REAL,
  percentcd REAL, percentUpcd REAL, percentDowncd REAL
) STRICT;
CREATE TABLE tj_Yearavgcxcd (
  YearMonth TEXT COLLATE NOCASE, sddm INTEGER, cxdm INTEGER, cddm INTEGER,
  avgcxcd REAL, avgUpcxcd REAL, avgDowncxcd REAL
) STRICT;

CREATE INDEX ix_tj_avg ON tj_avg (YearMonth, sddm);
CREATE INDEX ix_tj_avgcx ON tj_avgcx (YearMonth, sddm, cxdm);
CREATE INDEX ix_tj_avgcd ON tj_avgcd (YearMonth, sddm, cddm);
CREATE INDEX ix_tj_avgcxcd ON tj_avgcxcd (YearMonth, sddm, cxdm, cddm);
CREATE INDEX ix_tj_Yearavg ON tj_Yearavg (YearMonth, sddm);
CREATE INDEX ix_tj_Yearavgcx ON tj_Yearavgcx (YearMonth, sddm, cxdm);
CREATE INDEX ix_tj_Yearavgcd ON tj_Yearavgcd (YearMonth, sddm, cddm);
CREATE INDEX ix_tj_Yearavgcxcd ON tj_Yearavgcxcd (YearMonth, sddm, cxdm, cddm);

-- Fixed planner statistics for the record indexes, those of a busy year (about 3000 records a
-- day over 24 slots). Without them SQLite would take a one-slot select through an index that
-- only spares the sort, scanning the whole day instead of the slot.
ANALYZE t_qvclgcb;
DELETE FROM sqlite_stat1 WHERE tbl = 't_qvclgcb';
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES
  ('t_qvclgcb', 'ix_t_qvclgcb_window', '1000000 3000 125 63 7 2'),
  ('t_qvclgcb', 'ix_t_qvclgcb_direction', '1000000 3000 1500 170 34 2'),
  ('t_qvclgcb', 'ix_t_qvclgcb_class', '1000000 3000 600 66 33 2');
