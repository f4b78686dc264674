-- The summary database zhtj.mdb: yearly survey rows and the header of the survey tables.
PRAGMA journal_mode = DELETE;
BEGIN;

CREATE TABLE jtzhtj (
  nf        TEXT COLLATE NOCASE NOT NULL,
  tbdw      TEXT COLLATE NOCASE NOT NULL,
  jgdm      TEXT COLLATE NOCASE,
  lxsyh     REAL,
  lxsnh     REAL,
  lxsnhsjys REAL,
  jxsyh     REAL,
  jxsnh     REAL,
  jxsnhsjys REAL,
  gcrysl    REAL,
  gcjlsbsl  REAL,
  njftrje   REAL,
  dwfzr     TEXT COLLATE NOCASE,
  tjfzr     TEXT COLLATE NOCASE,
  tbr       TEXT COLLATE NOCASE,
  lxdh      TEXT COLLATE NOCASE,
  ifhs      INTEGER,
  ifYS      INTEGER,
  PRIMARY KEY (nf, tbdw)
) STRICT;

CREATE TABLE t_PrintInfo (
  id    INTEGER,
  Lrdw  TEXT COLLATE NOCASE,
  dwfzr TEXT COLLATE NOCASE,
  tjfzr TEXT COLLATE NOCASE,
  lrr   TEXT COLLATE NOCASE,
  lxdh  TEXT COLLATE NOCASE
) STRICT;

COMMIT;
