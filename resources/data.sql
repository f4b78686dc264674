-- The registry database Data.dll, which is also the template of every section database.
-- Tables are STRICT so that a column refuses a value it cannot hold; text compares
-- without regard to letter case, as every statement of the program expects.
PRAGMA journal_mode = DELETE;
BEGIN;

CREATE TABLE tc_gcdm (
  dmdm   INTEGER NOT NULL,
  gcdm   TEXT COLLATE NOCASE NOT NULL,
  iflast INTEGER,
  ifinit INTEGER
) STRICT;
CREATE UNIQUE INDEX ix_tc_gcdm_dmdm ON tc_gcdm (dmdm);
CREATE UNIQUE INDEX ix_tc_gcdm_gcdm ON tc_gcdm (gcdm COLLATE NOCASE);

CREATE TABLE tc_gcsd (
  sddm INTEGER NOT NULL PRIMARY KEY,
  sdfw TEXT COLLATE NOCASE NOT NULL
) STRICT;

CREATE TABLE tc_cx (
  cxdm     INTEGER NOT NULL,
  cxmc     TEXT COLLATE NOCASE,
  cxlx     INTEGER,
  leftcxdm TEXT COLLATE NOCASE
) STRICT;
CREATE INDEX ix_tc_cx_cxlx ON tc_cx (cxlx, cxdm);

CREATE TABLE tc_cbcd (
  cddm  INTEGER NOT NULL,
  cdfw  TEXT COLLATE NOCASE,
  cdstd REAL,
  cdlx  INTEGER
) STRICT;
CREATE UNIQUE INDEX ix_tc_cbcd_set ON tc_cbcd (cdlx, cddm);

CREATE TABLE t_yhxx (
  id     INTEGER,
  Hldmmc TEXT COLLATE NOCASE,
  Dmmc   TEXT COLLATE NOCASE,
  Lrdw   TEXT COLLATE NOCASE,
  Lrr    TEXT COLLATE NOCASE,
  Lxdh   TEXT COLLATE NOCASE,
  cxlx   INTEGER,
  cdlx   INTEGER,
  Dmkd   TEXT COLLATE NOCASE,
  Dmhdlc TEXT COLLATE NOCASE,
  dwfzr  TEXT COLLATE NOCASE,
  tjfzr  TEXT COLLATE NOCASE
) STRICT;

CREATE TABLE t_gcdatetime (
  gctable   TEXT COLLATE NOCASE,
  StartDate TEXT COLLATE NOCASE,
  StartTime INTEGER,
  EndDate   TEXT COLLATE NOCASE,
  EndTime   INTEGER,
  tjDate    INTEGER
) STRICT;
CREATE INDEX ix_t_gcdatetime_start ON t_gcdatetime (StartDate, StartTime);

CREATE TABLE t_qvclgcb (
  sn      INTEGER PRIMARY KEY AUTOINCREMENT,
  gcdm    TEXT COLLATE NOCASE,
  gcrq    TEXT COLLATE NOCASE,
  sddm    INTEGER,
  hxmc    TEXT COLLATE NOCASE,
  cxdm    INTEGER,
  cddm    INTEGER,
  lrr     TEXT COLLATE NOCASE,
  weather TEXT COLLATE NOCASE,
  wind    TEXT COLLATE NOCASE,
  gcff    TEXT COLLATE NOCASE,
  hlbh    INTEGER,
  czsj    TEXT COLLATE NOCASE
) STRICT;
-- Serves the task-window selects of the grids and the statistics (a range on gcrq, then
-- sddm) and covers the columns the statistics group by.
CREATE INDEX ix_t_qvclgcb_window ON t_qvclgcb (gcrq, sddm, hxmc, cxdm, cddm);
-- Give the whole-day statistics selects their groups (date, then direction, or direction
-- and type, or class) in index order, so SQLite aggregates a day without sorting it.
CREATE INDEX ix_t_qvclgcb_direction ON t_qvclgcb (gcrq, hxmc, cxdm, cddm, sddm);
CREATE INDEX ix_t_qvclgcb_class ON t_qvclgcb (gcrq, cddm, cxdm, hxmc, sddm);
-- Lets the entry panel list the observers by one seek per name instead of reading every record.
CREATE INDEX ix_t_qvclgcb_lrr ON t_qvclgcb (lrr);

CREATE TABLE t_PrintInfo (
  id    INTEGER,
  Lrdw  TEXT COLLATE NOCASE,
  dwfzr TEXT COLLATE NOCASE,
  tjfzr TEXT COLLATE NOCASE,
  lrr   TEXT COLLATE NOCASE,
  lxdh  TEXT COLLATE NOCASE
) STRICT;

.read statistics.sql

-- Time slots: slot s is the hour from s-1 to s.
WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 24)
INSERT INTO tc_gcsd (sddm, sdfw)
SELECT n, printf('%02d~%02d', n - 1, n) FROM s;

INSERT INTO tc_cx (cxdm, cxmc, cxlx, leftcxdm) VALUES
  (11, '客船', 1, '1'),
  (12, '普通货船', 1, '1'),
  (13, '集装箱船', 1, '1'),
  (14, '危险品船', 1, '1'),
  (15, '船队', 1, '1'),
  (21, '渔船', 1, '2'),
  (22, '工程船', 1, '2'),
  (23, '公务船', 1, '2'),
  (31, '其他船舶', 1, '3');

-- Length classes: set 1 main stream, 2 tributary, 3 coastal main channel; cdstd is the
-- standard-ship factor of the class.
INSERT INTO tc_cbcd (cddm, cdfw, cdstd, cdlx) VALUES
  (1, '0～30', 0.3, 1),
  (2, '30～50', 0.6, 1),
  (3, '50～90', 1.0, 1),
  (4, '90～180', 2.0, 1),
  (5, '≥180', 3.5, 1),
  (6, '0～20', 0.2, 2),
  (7, '20～40', 0.5, 2),
  (8, '40～60', 1.0, 2),
  (9, '60～90', 1.5, 2),
  (10, '≥90', 2.5, 2),
  (11, '0～50', 0.5, 3),
  (12, '50～100', 1.0, 3),
  (13, '100～200', 2.0, 3),
  (14, '200～300', 3.5, 3),
  (15, '≥300', 5.0, 3);

COMMIT;
