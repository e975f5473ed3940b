/* SQLite for the page: the amalgamation with the parts the preference store
 * never uses left out (cmake/Web.cmake names them). Its parser, generated
 * with every part in, still calls the actions of the statements left out;
 * here each one refuses its statement, and frees what the parser handed it.
 * Two small routines that the amalgamation leaves out with those parts but
 * other code still calls keep their own bodies. */
#include "sqlite3.c"

static void sqlite3PageOmitted(Parse *pParse) { sqlite3ErrorMsg(pParse, "not supported by this build of SQLite"); }

SQLITE_PRIVATE void sqlite3AlterBeginAddColumn(Parse *pParse, SrcList *pSrc) {
  sqlite3PageOmitted(pParse);
  sqlite3SrcListDelete(pParse->db, pSrc);
}
SQLITE_PRIVATE void sqlite3AlterDropColumn(Parse *pParse, SrcList *pSrc, const Token *pName) {
  sqlite3PageOmitted(pParse);
  sqlite3SrcListDelete(pParse->db, pSrc);
}
SQLITE_PRIVATE void sqlite3AlterFinishAddColumn(Parse *pParse, Token *pColDef) { sqlite3PageOmitted(pParse); }
SQLITE_PRIVATE void sqlite3AlterRenameColumn(Parse *pParse, SrcList *pSrc, Token *pOld, Token *pNew) {
  sqlite3PageOmitted(pParse);
  sqlite3SrcListDelete(pParse->db, pSrc);
}
SQLITE_PRIVATE void sqlite3AlterRenameTable(Parse *pParse, SrcList *pSrc, Token *pName) {
  sqlite3PageOmitted(pParse);
  sqlite3SrcListDelete(pParse->db, pSrc);
}
SQLITE_PRIVATE void sqlite3Analyze(Parse *pParse, Token *pName1, Token *pName2) { sqlite3PageOmitted(pParse); }
SQLITE_PRIVATE void sqlite3Attach(Parse *pParse, Expr *p, Expr *pDbname, Expr *pKey) {
  sqlite3PageOmitted(pParse);
  sqlite3ExprDelete(pParse->db, p);
  sqlite3ExprDelete(pParse->db, pDbname);
  sqlite3ExprDelete(pParse->db, pKey);
}
SQLITE_PRIVATE void sqlite3Detach(Parse *pParse, Expr *pDbname) {
  sqlite3PageOmitted(pParse);
  sqlite3ExprDelete(pParse->db, pDbname);
}
SQLITE_PRIVATE void sqlite3Reindex(Parse *pParse, Token *pName1, Token *pName2) { sqlite3PageOmitted(pParse); }
SQLITE_PRIVATE void sqlite3Vacuum(Parse *pParse, Token *pNm, Expr *pInto) {
  sqlite3PageOmitted(pParse);
  sqlite3ExprDelete(pParse->db, pInto);
}
SQLITE_PRIVATE void sqlite3VtabArgExtend(Parse *pParse, Token *p) {}
SQLITE_PRIVATE void sqlite3VtabArgInit(Parse *pParse) {}
SQLITE_PRIVATE void sqlite3VtabBeginParse(Parse *pParse, Token *pName1, Token *pName2, Token *pModuleName,
                                          int ifNotExists) {
  sqlite3PageOmitted(pParse);
}
SQLITE_PRIVATE void sqlite3VtabFinishParse(Parse *pParse, Token *pEnd) {}

SQLITE_PRIVATE int sqlite3DbIsNamed(sqlite3 *db, int iDb, const char *zName) {
  return sqlite3StrICmp(db->aDb[iDb].zDbSName, zName) == 0 || (iDb == 0 && sqlite3StrICmp("main", zName) == 0);
}
SQLITE_PRIVATE void sqlite3PagerClearCache(Pager *pPager) {
  if (pPager->tempFile == 0) pager_reset(pPager);
}
