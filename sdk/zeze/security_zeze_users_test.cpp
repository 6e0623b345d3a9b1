// The security family's user, role and password operations against the
// simulated device: what each sends (method, path with the user name
// percent-encoded, body in member order), every field it fills, its codes,
// and that every secret reaches the device encrypted with its key and
// never reaches the log.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/http/http.h"
#include "sdk/records/talvex_security_records.h"
#include "sdk/zeze/security_zeze_users.h"
#include "sdk/zeze/engine/zeze_envelope.h"
#include "sdk/zeze/zeze_family_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

using zeze_test::kRsaV10;
using zeze_test::kRsaV11;
using zeze_test::Seen;

// A fresh simulated device and a security module logged in to it are built for each test, so
// passwords, roles or keys changed by one test never reach the next. Tests shape the device
// through state and knobs, call sec_, then read back through probe_ what the device received.
class SecurityUsers : public ::testing::Test {
 protected:
  // The device must be running before its login data is asked for, and a failed start ends the
  // set-up at once. Login data taken from the simulator carries no device key, so the first
  // operation with a secret has to fetch one.
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    sec_.init(&cache_);
    sec_.setLoginInfo(sim_.loginInfo());
  }
  // Wraps bare JSON members into the device's security state, so a test passes `"user_num":0` and
  // the device gets `{"family_state":{"security":{"user_num":0}}}`. The text is pasted in
  // unchecked, so it must be valid members without the outer braces.
  void state(const std::string &members) {
    sim_.config(R"({"family_state":{"security":{)" + members + "}}}");
  }
  // Knobs bend the device's replies, for example by forcing a status or dropping a member. Tests
  // that go on after a knob set it back themselves, as with `"status":null` or `"num_off":0`, so
  // that it does not colour the next step.
  void knobs(const std::string &members) { sim_.config(R"({"knobs":{)" + members + "}}"); }
  void last(Seen &s) { probe_.last(s); }
  std::vector<std::string> paths() { return probe_.paths(); }
  std::string decrypt(const std::string &cipher) { return probe_.decrypt(cipher); }

  zeze_test::SimDevice sim_;
  // Declared before sec_, which is given its address in SetUp: members are destroyed in reverse
  // order, so the cache outlives the module that points to it.
  CZezeDigestCache cache_;
  CSecurityZEZE sec_;
  // Bound to sim_, and therefore declared after it.
  zeze_test::FamilyProbe probe_{sim_};
};

// Builds a V1.0 user with channel permissions numbered from 1. The record is static and cleared on
// each call, so permissions from an earlier call do not linger, and the caller gets its own copy.
// udwNum keeps the count asked for even when the array cannot hold it: 700 gives udwNum 700 with
// the array filled to its bound.
tagTALVEXUserDetailInfo userRecord(const char *name, const char *password, uint32_t perms) {
  static tagTALVEXUserDetailInfo u;
  std::memset(&u, 0, sizeof u);
  u.udwLevel = 1;
  std::strcpy(u.szUserName, name);
  std::strcpy(u.szPassword, password);
  u.udwBasePermission = 9;
  u.udwNum = perms;
  // The second condition keeps the writes inside the array when a test asks for more permissions
  // than it holds; entry 9, for instance, gets ID 10 and permission 1.
  for (uint32_t i = 0; i < perms && i < TALVEX_MAX_USER_CHN_PERMISSION; ++i)
    u.astChnPermission[i] = {static_cast<int32_t>(i + 1), static_cast<int32_t>(i % 8)};
  return u;
}

// Builds a V1.1 user with each field the request can carry set to a recognisable value. The texts
// are copied with strcpy, so they must fit their fields; tests that need an overlong or
// unterminated text overwrite the field afterwards.
tagTALVEXUserDetailInfoV30 userV30(const char *name, const char *pin, const char *oldPin) {
  tagTALVEXUserDetailInfoV30 u{};
  u.udwUserID = 1;
  u.udwLevel = 2;
  std::strcpy(u.szUserName, name);
  std::strcpy(u.szPIN, pin);
  std::strcpy(u.szOldPIN, oldPin);
  u.dwTimeTemplateID = 3;
  u.stBeginTime = {2026, 2, 3};
  u.stEndTime = {2027, 4, 5};
  std::strcpy(u.stUserExtendInfo.szCertificateCode, "CC");
  std::strcpy(u.stUserExtendInfo.szEmail, "u@example.net");
  std::strcpy(u.stUserExtendInfo.szTelephone, "555-0142");
  std::strcpy(u.stUserExtendInfo.szDesc, "desc");
  std::strcpy(u.stUserExtendInfo.szName, "Name");
  u.udwOrgID = 2;
  return u;
}

// ---- every request, its body's members and its codes ----

TEST_F(SecurityUsers, RequestsBodiesAndCodes) {
  // These records are shared by all the operations below and captured by reference, so the order
  // of the table matters. The password of "guard one" goes from guard-pin to guard-new in
  // modifyUser, and modifyPassword then needs guard-new as the current one to set guard-2.
  tagTALVEXUserDetailInfo one{};
  std::strcpy(one.szUserName, "guard one");
  tagTALVEXUserDetailInfo added = userRecord("new user", "pw-1", 3);
  tagTALVEXUserModifyInfo mod{};
  mod.stUserInfo = userRecord("guard one", "", 1);
  mod.bIsModifyPassword = 1;
  std::strcpy(mod.szNewPassword, "guard-new");
  std::strcpy(mod.szCurrentPassword, "guard-pin");
  tagTALVEXUserPasswordInfo pw{};
  std::strcpy(pw.szUserName, "guard one");
  std::strcpy(pw.szNewPassword, "guard-2");
  std::strcpy(pw.szCurrentPassword, "guard-new");
  tagTALVEXUserDetailInfo listArr[4] = {};
  tagTALVEXUserDetailList list{4, listArr};
  tagTALVEXUserRightInfo rights{};
  tagTALVEXPermissionInfo perms[1] = {{5, 6, 0, nullptr, 0, nullptr}};
  tagTALVEXRoleInfo role{};
  std::strcpy(role.szName, "viewers");
  role.udwNum = 1;
  role.pstPermissions = perms;
  role.udwID = 1;
  uint32_t ids[2] = {1, 2};
  tagTALVEXRoleIDList idList{2, ids};
  std::list<tagTALVEXPermissionInfo> permList;
  std::list<tagTALVEXRoleInfo> roles;
  std::list<tagTALVEXRoleBaseInfo> userRoles;
  bool locked = false;
  // The old and the new PIN are the same, so modifyUserV30 leaves the admin account's password as
  // it was. The module logs in with that account, and a real change would shut out the operations
  // that follow.
  tagTALVEXUserDetailInfoV30 v30 = userV30("admin", "admin123", "admin123");
  tagTALVEXUserDetailInfoV30 v30new = userV30("v30 user", "v30-pin", "");
  char names[2][512] = {"v30 user", "nobody"};
  tagTALVEXBatchOperateResultInfo results[2] = {};
  tagTALVEXBatchOperateResultList resultList{0, 0, results};
  std::list<tagTALVEXUserDetailInfoV30> v30s;
  tagTALVEXResetPwdVertifyInfo contacts{};
  std::strcpy(contacts.szEmail, "new@example.net");
  std::strcpy(contacts.szPhone, "555-0111");

  // One row is one operation with the request it must cause. The call is a closure because the
  // operations take different arguments, and it is run twice: once against a normal device and
  // once against one that reports an error.
  struct Op {
    const char *name;
    std::function<int()> call;
    const char *method;
    const char *target;
    const char *body;  // exact (compact) body, "members:..." for the member order, "" none
  };
  const Op ops[] = {
      {"getUserDetailInfo", [&] { return sec_.getUserDetailInfo(&one); }, "GET",
       "/ZEZE/V1.0/System/Security/User?UserName=guard%20one", ""},
      {"addUser", [&] { return sec_.addUser(&added); }, "POST", "/ZEZE/V1.0/System/Security/User",
       "members:level,UserName,BasePermission,Num,ChannelPermissionList,PIN,RSAPublicKey"},
      {"modifyUser", [&] { return sec_.modifyUser(&mod); }, "PUT",
       "/ZEZE/V1.0/System/Security/User?UserName=guard%20one",
       "members:level,UserName,BasePermission,Num,ChannelPermissionList,NewPIN,CurrentPIN,"
       "RSAPublicKey"},
      {"modifyPassword", [&] { return sec_.modifyPassword(&pw); }, "PUT",
       "/ZEZE/V1.0/System/Security/User/PIN", "members:UserName,NewPIN,CurrentPIN,RSAPublicKey"},
      {"getUserDetailList", [&] { return sec_.getUserDetailList(&list); }, "GET",
       "/ZEZE/V1.0/System/Security/User", ""},
      {"deleteUser", [&] { return sec_.deleteUser("new user"); }, "DELETE",
       "/ZEZE/V1.0/System/Security/User", R"({"UserName":"new user"})"},
      {"getCurrentUserRightList", [&] { return sec_.getCurrentUserRightList(&rights); }, "GET",
       "/ZEZE/V1.0/System/Private/User/CurrentUser", ""},
      {"addRole", [&] { return sec_.addRole(&role); }, "POST", "/ZEZE/V1.0/System/Role",
       R"({"Level":0,"Name":"viewers","Desc":"","OrgID":0,"Num":1,"Permissions":[)"
       R"({"MajorPermission":5,"MinorPermission":6,"OrgNum":0,"ChannelNum":0}]})"},
      {"modifyRole", [&] { return sec_.modifyRole(&role); }, "PUT", "/ZEZE/V1.0/System/Role/1",
       R"({"ID":1,"Level":0,"Name":"viewers","Desc":"","OrgID":0,"Num":1,"Permissions":[)"
       R"({"MajorPermission":5,"MinorPermission":6,"OrgNum":0,"ChannelNum":0}]})"},
      {"getRoleInfo",
       [&] {
         // The result is held back so that the list can be released first. That happens on both
         // passes, including the one where the query fails, so ID arrays from the first pass do
         // not pile up.
         const int rc = sec_.getRoleInfo(&role, permList);
         releasePermissionList(permList);
         return rc;
       },
       "GET", "/ZEZE/V1.0/System/Role/1", ""},
      {"getRoleInfoList", [&] { return sec_.getRoleInfoList(roles); }, "GET",
       "/ZEZE/V1.0/System/Role/RoleList", ""},
      {"modifyRoleInfoOfUser", [&] { return sec_.modifyRoleInfoOfUser(7, &idList); }, "PUT",
       "/ZEZE/V1.0/System/User/7/Role", R"({"RoleNum":2,"RoleIDList":[1,2]})"},
      {"getRoleBaseInfoOfUserList", [&] { return sec_.getRoleBaseInfoOfUserList(7, userRoles); },
       "GET", "/ZEZE/V1.0/System/User/7/Role", ""},
      {"setUserLockStatus", [&] { return sec_.setUserLockStatus(7, true); }, "PUT",
       "/ZEZE/V1.0/System/User/7/LockStatus", R"({"Locked":1})"},
      {"getUserLockStatus", [&] { return sec_.getUserLockStatus(7, &locked); }, "GET",
       "/ZEZE/V1.0/System/User/7/LockStatus", ""},
      {"deleteRole", [&] { return sec_.deleteRole(1); }, "DELETE", "/ZEZE/V1.0/System/Role/1", ""},
      {"batchDelRole", [&] { return sec_.batchDelRole(&idList); }, "DELETE",
       "/ZEZE/V1.0/System/Role", R"({"Num":2,"IDs":[1,2]})"},
      {"addUserV30", [&] { return sec_.addUserV30(&v30new); }, "POST",
       "/ZEZE/V1.1/System/Security/User",
       "members:OrgID,Level,UserName,TimeTemplateID,BeginTime,EndTime,PIN,RSAPublicKey,"
       "UserExtendInfo"},
      {"modifyUserV30", [&] { return sec_.modifyUserV30(&v30); }, "PUT",
       "/ZEZE/V1.1/System/Security/User",
       "members:UerID,Level,UserName,TimeTemplateID,BeginTime,EndTime,NewPIN,OldPIN,"
       "RSAPublicKey,UserExtendInfo"},
      {"getUserDetailInfoV30", [&] { return sec_.getUserDetailInfoV30(&v30); }, "GET",
       "/ZEZE/V1.1/System/Security/User?UserName=admin", ""},
      {"getUserDetailInfoListV30", [&] { return sec_.getUserDetailInfoListV30(v30s); }, "GET",
       "/ZEZE/V1.1/System/Security/User", ""},
      {"getUserDetailInfoListByOrgV30", [&] { return sec_.getUserDetailInfoListByOrgV30(2, v30s); },
       "GET", "/ZEZE/V1.1/System/Security/User/2", ""},
      {"deleteUserV30", [&] { return sec_.deleteUserV30(2, names[0], &resultList); }, "DELETE",
       "/ZEZE/V1.1/System/Security/User", R"({"Num":2,"UserNameList":["v30 user","nobody"]})"},
      {"modifyCurrentPin", [&] { return sec_.modifyCurrentPin("admin123", "admin123"); }, "PUT",
       "/ZEZE/V1.0/System/User/CurrentPIN", "members:OldPIN,NewPIN,RSAPublicKey"},
      {"setResetPwdVertifyInfo", [&] { return sec_.setResetPwdVertifyInfo(&contacts); }, "PUT",
       "/ZEZE/V1.0/System/Security/User/PIN/VertifyInfo", "members:E-Mail,Phone,RSAPublicKey"},
      {"getResetPwdVertifyInfo", [&] { return sec_.getResetPwdVertifyInfo(&contacts); }, "GET",
       "/ZEZE/V1.0/System/Security/User/PIN/VertifyInfo", ""},
  };
  // The probe reads the latest request, so a device key fetched beforehand does not get in the
  // way: the request checked is the operation's own.
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    EXPECT_EQ(op.call(), 0);
    Seen s;
    last(s);
    EXPECT_EQ(s.method, op.method);
    EXPECT_EQ(s.target, op.target);
    const std::string want = op.body;
    // rfind with position 0 is a prefix test, and 8 is the length of "members:". The bodies
    // checked this way carry RSAPublicKey along with encrypted values, so the member order is
    // compared and not the text; the decrypted values are checked in other tests.
    if (want.rfind("members:", 0) == 0) {
      EXPECT_EQ(s.members(), want.substr(8));
    } else if (!want.empty()) {
      EXPECT_EQ(s.compact(), want);
    } else {
      EXPECT_EQ(s.body, "");
    }
  }
  // A device status is every operation's result; the secret-carrying ones
  // return it after one try.
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    // The status is forced and lifted again around each operation. 60005 differs from 60068, the
    // one status that the key helper answers with a new key and a second try, so it has to come
    // back unchanged.
    knobs(R"("status":60005)");
    EXPECT_EQ(op.call(), 60005);
    knobs(R"("status":null)");
  }
}

// ---- V1.0 users ----

TEST_F(SecurityUsers, UserDetailFillsEveryFieldAndBoundsPermissions) {
  // num and firstID are the expected permission count and the expected ID of the first entry. A
  // firstID of 99 is the value planted before the call, so it means the array was not written. The
  // rows show that the count is cut to the entries held (600 to 3), stays as declared when there
  // is no array (2), and is 0 without "Num", even though an entry is present.
  struct Case {
    const char *name;
    const char *user;
    uint32_t num;
    int firstID;
  } cases[] = {
      {"600 declared, 3 held", R"({"level":3,"UserName":"u","PIN":"x","BasePermission":17,
          "Num":600,"ChannelPermissionList":[{"ID":5,"Permission":1},{"ID":6,"Permission":2},
          {"ID":7,"Permission":3}]})",
       3, 5},
      {"2 declared, no array", R"({"level":3,"UserName":"u","PIN":"x","BasePermission":17,
          "Num":2})",
       2, 99},
      {"no count", R"({"level":3,"UserName":"u","PIN":"x","BasePermission":17,
          "ChannelPermissionList":[{"ID":5,"Permission":1}]})",
       0, 99},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    state(std::string(R"("users":[)") + c.user + "]");
    tagTALVEXUserDetailInfo u{};
    std::strcpy(u.szUserName, "u");
    // Planted so that an untouched entry can be told from one filled by the call.
    u.astChnPermission[0].dwID = 99;
    ASSERT_EQ(sec_.getUserDetailInfo(&u), 0);
    EXPECT_EQ(u.udwLevel, 3u);
    EXPECT_STREQ(u.szUserName, "u");
    // The device state says "x", yet the caller sees eight asterisks: the stored password does not
    // come back through this call.
    EXPECT_STREQ(u.szPassword, "********");
    EXPECT_EQ(u.udwBasePermission, 17u);
    EXPECT_EQ(u.udwNum, c.num);
    EXPECT_EQ(u.astChnPermission[0].dwID, c.firstID);
  }
}

TEST_F(SecurityUsers, UserListFillsNoMoreThanTheCallerHolds) {
  // udwNum goes in as the caller's capacity and comes out as the number filled. The array really
  // has two entries but the list admits to one, so the 77 in the second shows whether the call
  // writes past the stated capacity.
  tagTALVEXUserDetailInfo arr[2] = {};
  arr[1].udwLevel = 77;
  tagTALVEXUserDetailList list{1, arr};
  ASSERT_EQ(sec_.getUserDetailList(&list), 0);
  EXPECT_EQ(list.udwNum, 1u);
  EXPECT_STREQ(arr[0].szUserName, "admin");
  // The largest 32-bit unsigned value, above the signed limit of 2147483647, so a permission mask
  // read through a signed integer and clipped there would fail here.
  EXPECT_EQ(arr[0].udwBasePermission, 4294967295u);
  EXPECT_EQ(arr[0].udwNum, 2u);
  EXPECT_EQ(arr[0].astChnPermission[1].dwID, 2);
  EXPECT_EQ(arr[0].astChnPermission[1].dwPermission, 3);
  EXPECT_STREQ(arr[0].szPassword, "");  // not read from a list
  EXPECT_EQ(arr[1].udwLevel, 77u);

  // Codes: "Num" 0 or missing is 11, a missing list -1.
  tagTALVEXUserDetailList all{2, arr};
  state(R"("user_num":0)");
  EXPECT_EQ(sec_.getUserDetailList(&all), 11);
  // Lifts the forced count before the list is dropped. Otherwise the zero count would end the call
  // with 11, and the missing list would not be what is tested.
  state(R"("user_num":null)");
  knobs(R"("missing":["UserDetailInfoList"])");
  EXPECT_EQ(sec_.getUserDetailList(&all), -1);
  knobs(R"("missing":["Num"])");
  EXPECT_EQ(sec_.getUserDetailList(&all), 11);
}

TEST_F(SecurityUsers, AddUserSendsTheCountAnd512Permissions) {
  // More permissions than the record can hold: the caller's count of 700 is sent as it stands,
  // while the array stops at 512 entries. Numbering starts at 1, so index 511 must carry ID 512.
  tagTALVEXUserDetailInfo u = userRecord("many", "pw many", 700);
  ASSERT_EQ(sec_.addUser(&u), 0);
  Seen s;
  last(s);
  EXPECT_EQ(cJSON_GetObjectItem(s.doc, "Num")->valueint, 700);
  const cJSON *arr = cJSON_GetObjectItem(s.doc, "ChannelPermissionList");
  EXPECT_EQ(cJSON_GetArraySize(arr), 512);
  EXPECT_EQ(cJSON_GetObjectItem(cJSON_GetArrayItem(arr, 511), "ID")->valueint, 512);
  EXPECT_EQ(decrypt(s.text("PIN")), "pw many");
  // The device holds the new user with the decrypted password.
  tagTALVEXUserDetailInfo back{};
  std::strcpy(back.szUserName, "many");
  ASSERT_EQ(sec_.getUserDetailInfo(&back), 0);
  // Reading back cuts the count to the entries the device really holds, so the 700 that was sent
  // returns as 512.
  EXPECT_EQ(back.udwNum, 512u);
}

// A name that fills its field without a terminator goes out cut at the
// field: the password stored behind it never travels as part of the name.
TEST_F(SecurityUsers, AnUnterminatedUserNameStopsAtItsField) {
  tagTALVEXUserDetailInfo u = userRecord("x", "plain-secret", 1);
  // Filling the whole field leaves no NUL, so reading it as a plain C string would run on into the
  // bytes that follow. The expected text has exactly the size of the field.
  std::memset(u.szUserName, 'n', sizeof u.szUserName);
  ASSERT_EQ(sec_.addUser(&u), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.text("UserName"), std::string(sizeof u.szUserName, 'n'));
  // The password itself travels encrypted in "PIN", so its clear text in the body could have come
  // only through the name.
  EXPECT_EQ(s.body.find("plain-secret"), std::string::npos);
  // The same for a V1.1 user, whose PIN sits behind the name.
  tagTALVEXUserDetailInfoV30 v = userV30("x", "plain-pin", "old-pin");
  std::memset(v.szUserName, 'v', sizeof v.szUserName);
  ASSERT_EQ(sec_.addUserV30(&v), 0);
  Seen s30;
  last(s30);
  EXPECT_EQ(s30.text("UserName"), std::string(sizeof v.szUserName, 'v'));
  EXPECT_EQ(s30.body.find("plain-pin"), std::string::npos);
}

// Two flags choose the passwords: bIsModifyPassword adds NewPIN, and bIsModifyOtherUser leaves out
// CurrentPIN. With 0 and 1 neither is sent, but RSAPublicKey still is.
TEST_F(SecurityUsers, ModifyUserSendsThePasswordsItsFlagsAsk) {
  struct Case {
    uint8_t change, other;
    const char *members;
  } cases[] = {
      {0, 0, "Num,ChannelPermissionList,CurrentPIN,RSAPublicKey"},
      {1, 1, "Num,ChannelPermissionList,NewPIN,RSAPublicKey"},
      {1, 0, "Num,ChannelPermissionList,NewPIN,CurrentPIN,RSAPublicKey"},
      {0, 1, "Num,ChannelPermissionList,RSAPublicKey"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.members);
    tagTALVEXUserModifyInfo m{};
    m.stUserInfo = userRecord("guard one", "not sent", 0);
    m.bIsModifyPassword = c.change;
    m.bIsModifyOtherUser = c.other;
    // The new password equals the current one, so the account is unchanged after each row and the
    // next row's current password is still right.
    std::strcpy(m.szNewPassword, "guard-pin");
    std::strcpy(m.szCurrentPassword, "guard-pin");
    EXPECT_EQ(sec_.modifyUser(&m), 0);
    Seen s;
    last(s);
    const std::string all = s.members();
    // Cuts off the leading level, UserName and BasePermission, which do not depend on the flags.
    // The user has no permissions here, yet ChannelPermissionList is still expected in the body.
    EXPECT_EQ(all.substr(all.find("Num,")), c.members);
    if (c.change) {
      EXPECT_EQ(decrypt(s.text("NewPIN")), "guard-pin");
    }
    if (!c.other) {
      EXPECT_EQ(decrypt(s.text("CurrentPIN")), "guard-pin");
    }
    // The password inside stUserInfo is not used by this operation; what it sends comes from
    // szNewPassword and szCurrentPassword.
    EXPECT_EQ(s.body.find("not sent"), std::string::npos);
  }
}

TEST_F(SecurityUsers, AdminPasswordChangeChangesTheDeviceAccount) {
  tagTALVEXUserPasswordInfo pw{};
  std::strcpy(pw.szUserName, "admin");
  std::strcpy(pw.szNewPassword, "fresh pass");
  std::strcpy(pw.szCurrentPassword, "admin123");
  ASSERT_EQ(sec_.modifyPassword(&pw), 0);
  Seen s;
  last(s);
  EXPECT_EQ(decrypt(s.text("NewPIN")), "fresh pass");
  EXPECT_EQ(decrypt(s.text("CurrentPIN")), "admin123");
  // The old password no longer opens the device; the new one does.
  tagTALVEXResetPwdVertifyInfo contacts{};
  // The module still logs in with admin123, which the device has just replaced, so a plain read
  // must now fail.
  EXPECT_NE(sec_.getResetPwdVertifyInfo(&contacts), 0);
  // Works on a copy of the module's login data and changes the password alone, so the rest of the
  // login stays as it was.
  CLoginInfo info = sec_.getLoginInfo();
  info.m_strPassword = "fresh pass";
  sec_.setLoginInfo(info);
  EXPECT_EQ(sec_.getResetPwdVertifyInfo(&contacts), 0);
  EXPECT_STREQ(contacts.szEmail, "reset@example.net");
  EXPECT_STREQ(contacts.szPhone, "555-0199");
}

TEST_F(SecurityUsers, EmptyPasswordsOfAPasswordChangeGoOutEmpty) {
  tagTALVEXUserPasswordInfo pw{};
  std::strcpy(pw.szUserName, "guard one");
  std::strcpy(pw.szNewPassword, "x");
  // The device refuses the empty text; the request is what matters here.
  EXPECT_EQ(sec_.modifyPassword(&pw), 60068);
  Seen s;
  last(s);
  // Compared without decrypting: an empty password is sent as empty text and not as the encryption
  // of an empty string.
  EXPECT_EQ(s.text("CurrentPIN"), "");
  EXPECT_EQ(decrypt(s.text("NewPIN")), "x");
}

TEST_F(SecurityUsers, CurrentUserRightsStopAt256And32) {
  // Builds 300 rights and 40 organisations, more than the record's 256 and 32. The values follow
  // the index, so the last entries kept are known: right 255 has major 255 and minor 1255, and
  // organisation 31 is 131.
  std::string rights = R"("rights":{"RolePermissions":[)";
  for (int i = 0; i < 300; ++i)
    rights += (i ? "," : "") + std::string(R"({"MajorPermission":)") + std::to_string(i) +
              R"(,"MinorPermission":)" + std::to_string(i + 1000) + "}";
  rights += R"(],"Orgs":[)";
  for (int i = 0; i < 40; ++i) rights += (i ? "," : "") + std::to_string(i + 100);
  rights += "]}";
  state(rights);
  tagTALVEXUserRightInfo r{};
  ASSERT_EQ(sec_.getCurrentUserRightList(&r), 0);
  EXPECT_EQ(r.dwRightNum, 256);
  EXPECT_EQ(r.astRights[255].udwMajorPermission, 255u);
  EXPECT_EQ(r.astRights[255].udwMinorPermission, 1255u);
  EXPECT_EQ(r.dwOrgNum, 32);
  EXPECT_EQ(r.audwOrgIDs[31], 131u);

  // Both arrays are needed for success, and the rights are taken before the organisations. An
  // empty rights array gives 204 with count 0, a missing one gives 204 and leaves the count alone,
  // and missing "Orgs" gives 204 after one right has already been filled in. A caller must
  // therefore not take the count as a sign of success.
  struct Case {
    const char *rights;
    int rc;
    int rightNum;
  } cases[] = {
      {R"("rights":{"RolePermissions":[],"Orgs":[1]})", 204, 0},
      {R"("rights":{"Orgs":[1]})", 204, -1},
      {R"("rights":{"RolePermissions":[{"MajorPermission":1,"MinorPermission":2}]})", 204, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.rights);
    state(c.rights);
    tagTALVEXUserRightInfo x{};
    // Tells a count that was never written (-1) from one written as 0.
    x.dwRightNum = -1;
    EXPECT_EQ(sec_.getCurrentUserRightList(&x), c.rc);
    EXPECT_EQ(x.dwRightNum, c.rightNum);
  }
}

// ---- roles ----

TEST_F(SecurityUsers, RoleBodiesLeaveOutAbsentArrays) {
  uint32_t chans[2] = {4, 5};
  // The first permission claims 3 organisations but has no array for them: the count 3 still goes
  // out and "Orgs" is left out. Its channels have both count and array, so both are sent.
  tagTALVEXPermissionInfo perms[2] = {{1, 2, 3, nullptr, 2, chans}, {7, 8, 0, nullptr, 0, nullptr}};
  tagTALVEXRoleInfo role{};
  role.udwLevel = 2;
  std::strcpy(role.szName, "ops");
  std::strcpy(role.szDesc, "d");
  role.udwOrgID = 9;
  role.udwNum = 2;
  role.pstPermissions = perms;
  ASSERT_EQ(sec_.addRole(&role), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.compact(),
            R"({"Level":2,"Name":"ops","Desc":"d","OrgID":9,"Num":2,"Permissions":[)"
            R"({"MajorPermission":1,"MinorPermission":2,"OrgNum":3,"ChannelNum":2,)"
            R"("ChannelIDs":[4,5]},{"MajorPermission":7,"MinorPermission":8,"OrgNum":0,)"
            R"("ChannelNum":0}]})");
  // pstPermissions still points at the records, so it is the count of 0 that drops "Permissions"
  // from the body.
  role.udwNum = 0;
  ASSERT_EQ(sec_.addRole(&role), 0);
  Seen t;
  last(t);
  EXPECT_EQ(t.members(), "Level,Name,Desc,OrgID,Num");
  // Absent ID lists send the count 0 alone.
  tagTALVEXRoleIDList empty{0, nullptr};
  ASSERT_EQ(sec_.batchDelRole(&empty), 0);
  Seen u;
  last(u);
  EXPECT_EQ(u.compact(), R"({"Num":0})");
  // A null list is accepted and treated like an empty one.
  ASSERT_EQ(sec_.modifyRoleInfoOfUser(3, nullptr), 0);
  Seen v;
  last(v);
  EXPECT_EQ(v.compact(), R"({"RoleNum":0})");
}

TEST_F(SecurityUsers, RoleInfoAllocatesIdsThatTheReleaseFrees) {
  // The declared counts disagree with the arrays on purpose, and the arrays must win. Role 4
  // claims 4 permissions and holds 2; its first permission claims 5 organisations and lists 3; its
  // second claims 1 and has no "Orgs", which must give count 0 and a null pointer. Role 5 claims 4
  // permissions and has no array at all.
  state(R"("roles":{"4":{"ID":4,"Level":1,"Name":"r","Desc":"dd","OrgID":6,"Num":4,
      "Permissions":[{"MajorPermission":1,"MinorPermission":2,"OrgNum":5,"Orgs":[10,11,12],
      "ChannelNum":2,"ChannelIDs":[20,21]},{"MajorPermission":3,"MinorPermission":4,
      "OrgNum":1,"ChannelNum":0}]},
      "5":{"ID":5,"Level":1,"Name":"n","Desc":"","OrgID":6,"Num":4}})");
  tagTALVEXRoleInfo role{};
  role.udwID = 4;
  std::list<tagTALVEXPermissionInfo> perms;
  ASSERT_EQ(sec_.getRoleInfo(&role, perms), 0);
  EXPECT_EQ(role.udwLevel, 1u);
  EXPECT_STREQ(role.szName, "r");
  EXPECT_STREQ(role.szDesc, "dd");
  EXPECT_EQ(role.udwOrgID, 6u);
  EXPECT_EQ(role.udwNum, 2u);
  ASSERT_EQ(perms.size(), 2u);
  const tagTALVEXPermissionInfo &p = perms.front();
  EXPECT_EQ(p.udwMajorPermission, 1u);
  EXPECT_EQ(p.udwMinorPermission, 2u);
  ASSERT_EQ(p.udwOrgNum, 3u);
  EXPECT_EQ(p.pudwOrgIDs[2], 12u);
  ASSERT_EQ(p.udwChannelNum, 2u);
  EXPECT_EQ(p.pudwChannelIDs[1], 21u);
  EXPECT_EQ(perms.back().udwOrgNum, 0u);  // no "Orgs"
  EXPECT_EQ(perms.back().pudwOrgIDs, nullptr);
  // The query allocates the ID arrays and the caller owns them, so clearing the list by itself
  // would leak them. The reference p and its pointers must not be used after this call.
  releasePermissionList(perms);
  EXPECT_TRUE(perms.empty());

  role = {};
  role.udwID = 5;
  ASSERT_EQ(sec_.getRoleInfo(&role, perms), 0);
  EXPECT_EQ(role.udwNum, 0u);
  EXPECT_TRUE(perms.empty());
}

TEST_F(SecurityUsers, RoleListsAndLockStatus) {
  // User 7 is linked to role 2 by number only, so the name "b" expected from the user's role query
  // has to come from the role table.
  state(R"("roles":{"1":{"ID":1,"Level":2,"Name":"a","Desc":"x","OrgID":3,"Num":0},
      "2":{"ID":2,"Level":4,"Name":"b","Desc":"y","OrgID":5,"Num":0}},
      "user_roles":{"7":[2]},"locks":{"7":1})");
  std::list<tagTALVEXRoleInfo> roles;
  ASSERT_EQ(sec_.getRoleInfoList(roles), 0);
  ASSERT_EQ(roles.size(), 2u);
  EXPECT_EQ(roles.back().udwID, 2u);
  EXPECT_EQ(roles.back().udwLevel, 4u);
  EXPECT_STREQ(roles.back().szName, "b");
  EXPECT_STREQ(roles.back().szDesc, "y");
  EXPECT_EQ(roles.back().udwOrgID, 5u);
  std::list<tagTALVEXRoleBaseInfo> base;
  ASSERT_EQ(sec_.getRoleBaseInfoOfUserList(7, base), 0);
  ASSERT_EQ(base.size(), 1u);
  EXPECT_EQ(base.front().udwID, 2u);
  EXPECT_STREQ(base.front().szRoleName, "b");
  bool locked = false;
  ASSERT_EQ(sec_.getUserLockStatus(7, &locked), 0);
  EXPECT_TRUE(locked);
  // The runtime's flag getter takes a JSON true as set.
  knobs(R"("true":true)");
  // Reset first, so that the true left by the previous query cannot satisfy the check.
  locked = false;
  ASSERT_EQ(sec_.getUserLockStatus(7, &locked), 0);
  EXPECT_TRUE(locked);
  // Counts -1 or missing: nothing appended, 0.
  knobs(R"("true":false,"num_off":-3)");
  // The list queries append, so the roles of the first query have to be removed before the check
  // for emptiness means anything.
  roles.clear();
  EXPECT_EQ(sec_.getRoleInfoList(roles), 0);
  EXPECT_TRUE(roles.empty());
  knobs(R"("num_off":0,"missing":["RoleNum"])");
  base.clear();
  EXPECT_EQ(sec_.getRoleBaseInfoOfUserList(7, base), 0);
  EXPECT_TRUE(base.empty());
}

// ---- V1.1 users ----

TEST_F(SecurityUsers, V30UsersReadEveryFieldAndKeepTheSecrets) {
  tagTALVEXUserDetailInfoV30 u{};
  std::strcpy(u.szUserName, "admin");
  // Planted to show that the query leaves the PIN and the extended name of the caller's record
  // alone while it fills the fields around them.
  std::strcpy(u.szPIN, "keep");
  std::strcpy(u.stUserExtendInfo.szName, "keep name");
  ASSERT_EQ(sec_.getUserDetailInfoV30(&u), 0);
  EXPECT_EQ(u.udwUserID, 1u);
  EXPECT_EQ(u.udwOrgID, 2u);
  EXPECT_EQ(u.udwLevel, 0u);
  EXPECT_EQ(u.dwTimeTemplateID, 1);
  EXPECT_STREQ(u.szTimeTemplateName, "Always");
  EXPECT_EQ(u.stBeginTime.dwYear, 2026);
  EXPECT_EQ(u.stEndTime.dwMonth, 12);
  EXPECT_EQ(u.stEndTime.dwDay, 31);
  EXPECT_STREQ(u.stUserExtendInfo.szCertificateCode, "C-1");
  EXPECT_STREQ(u.stUserExtendInfo.szEmail, "a@example.net");
  EXPECT_STREQ(u.stUserExtendInfo.szTelephone, "555-0100");
  EXPECT_STREQ(u.stUserExtendInfo.szDesc, "owner");
  EXPECT_STREQ(u.szPIN, "keep");
  EXPECT_STREQ(u.stUserExtendInfo.szName, "keep name");

  // Longer than the name field. The query by organisation keeps 63 characters and the terminator,
  // while the plain list does not read the name at all and leaves it empty, although the device
  // sends the same user to both.
  const std::string longName(100, 'n');
  state(R"("users_v30":[{"UerID":5,"OrgID":2,"Level":1,"UserName":"x","UserExtendInfo":{"Name":")" +
        longName + R"("}}])");
  std::list<tagTALVEXUserDetailInfoV30> plain, byOrg;
  ASSERT_EQ(sec_.getUserDetailInfoListV30(plain), 0);
  ASSERT_EQ(sec_.getUserDetailInfoListByOrgV30(2, byOrg), 0);
  ASSERT_EQ(plain.size(), 1u);
  ASSERT_EQ(byOrg.size(), 1u);
  EXPECT_EQ(plain.front().udwUserID, 5u);
  EXPECT_STREQ(plain.front().stUserExtendInfo.szName, "");
  EXPECT_EQ(byOrg.front().udwOrgID, 2u);
  EXPECT_EQ(std::string(byOrg.front().stUserExtendInfo.szName), longName.substr(0, 63));
  // "Num" 0: nothing appended.
  knobs(R"("missing":["Num"])");
  plain.clear();
  EXPECT_EQ(sec_.getUserDetailInfoListV30(plain), 0);
  EXPECT_TRUE(plain.empty());
}

TEST_F(SecurityUsers, V30DeleteFillsNoMoreResultsThanNamesSent) {
  // Makes the device add two results that nobody asked for. One name is sent, so one result may be
  // stored, whatever the reply holds.
  state(R"("delete_extra":[{"ID":8,"ResultCode":1},{"ID":9,"ResultCode":1}])");
  char names[1][512] = {"admin"};
  tagTALVEXBatchOperateResultInfo results[3] = {};
  results[1].udwID = 55;
  // The count goes in as 0 and one result is filled all the same: the bound is the number of names
  // sent, not this field, so the caller must provide at least that many results. The status 6 must
  // come back untouched.
  tagTALVEXBatchOperateResultList list{0, 6, results};
  ASSERT_EQ(sec_.deleteUserV30(1, names[0], &list), 0);
  EXPECT_EQ(list.udwNum, 1u);
  EXPECT_EQ(list.udwStatus, 6u);
  EXPECT_EQ(results[0].udwID, 1u);
  EXPECT_EQ(results[0].udwResultCode, 0u);
  EXPECT_EQ(results[1].udwID, 55u);
  // No names: {"Num":0} alone; a reply without "Result" leaves the list.
  list.udwNum = 42;
  knobs(R"("missing":["Result"])");
  ASSERT_EQ(sec_.deleteUserV30(0, nullptr, &list), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.compact(), R"({"Num":0})");
  EXPECT_EQ(list.udwNum, 42u);
}

TEST_F(SecurityUsers, DeletedNamesGoOutAsTheirFieldsHoldThem) {
  // V1.1: a name filling its field without a NUL is cut to the field, and
  // the next field is a name of its own.
  char names[2][512];
  // The names lie back to back in rows of 512 bytes. With the first row full and without a NUL, a
  // plain string read would run straight into "second" and send both as one name.
  std::memset(names[0], 'n', sizeof names[0]);
  std::strcpy(names[1], "second");
  // The result list is optional; null is accepted here.
  ASSERT_EQ(sec_.deleteUserV30(2, names[0], nullptr), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.compact(),
            R"({"Num":2,"UserNameList":[")" + std::string(512, 'n') + R"(","second"]})");
  // V1.0: the caller's name goes out whole (the device knows no such user).
  const std::string longName(600, 'u');
  EXPECT_NE(sec_.deleteUser(longName.c_str()), 0);
  last(s);
  EXPECT_EQ(s.compact(), R"({"UserName":")" + longName + R"("})");
}

// An empty contact is left out of the body and not sent as empty text, while the public key goes
// out even when there is nothing to encrypt.
TEST_F(SecurityUsers, ResetContactsGoOutOnlyWhenGiven) {
  struct Case {
    const char *mail, *phone, *members;
  } cases[] = {
      {"m@example.net", "", "E-Mail,RSAPublicKey"},
      {"", "", "RSAPublicKey"},
      {"", "555-0123", "Phone,RSAPublicKey"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.members);
    tagTALVEXResetPwdVertifyInfo v{};
    std::strcpy(v.szEmail, c.mail);
    std::strcpy(v.szPhone, c.phone);
    ASSERT_EQ(sec_.setResetPwdVertifyInfo(&v), 0);
    Seen s;
    last(s);
    EXPECT_EQ(s.members(), c.members);
    if (*c.mail) {
      EXPECT_EQ(decrypt(s.text("E-Mail")), c.mail);
    }
    if (*c.phone) {
      EXPECT_EQ(decrypt(s.text("Phone")), c.phone);
    }
  }
  // The address comes from the first row and the phone from the last. The rows in between and
  // after sent no address, so a contact that is left out keeps its value on the device.
  tagTALVEXResetPwdVertifyInfo back{};
  ASSERT_EQ(sec_.getResetPwdVertifyInfo(&back), 0);
  EXPECT_STREQ(back.szEmail, "m@example.net");
  EXPECT_STREQ(back.szPhone, "555-0123");
}

// ---- the device key ----

TEST_F(SecurityUsers, EverySecretDecryptsAndNoneReachesTheLog) {
  // Capture starts before the first secret is used and ends where the log is fetched, so the key
  // fetch, the successful calls and the failing ones are all searched.
  testing::internal::CaptureStdout();
  tagTALVEXUserDetailInfoV30 add = userV30("v30 two", "PinAddV30", "");
  ASSERT_EQ(sec_.addUserV30(&add), 0);
  Seen a;
  last(a);
  EXPECT_EQ(decrypt(a.text("PIN")), "PinAddV30");
  tagTALVEXUserDetailInfoV30 mod = userV30("admin", "PinNewV30", "admin123");
  ASSERT_EQ(sec_.modifyUserV30(&mod), 0);
  Seen m;
  last(m);
  EXPECT_EQ(decrypt(m.text("NewPIN")), "PinNewV30");
  EXPECT_EQ(decrypt(m.text("OldPIN")), "admin123");
  // The account is the admin's: its password changed with it.
  CLoginInfo info = sec_.getLoginInfo();
  // The module must log in with the password just set; with the old one the device would refuse
  // the next operation. The same step follows the next change.
  info.m_strPassword = "PinNewV30";
  sec_.setLoginInfo(info);
  ASSERT_EQ(sec_.modifyCurrentPin("PinNewV30", "CurPinSecret"), 0);
  Seen c;
  last(c);
  EXPECT_EQ(decrypt(c.text("OldPIN")), "PinNewV30");
  EXPECT_EQ(decrypt(c.text("NewPIN")), "CurPinSecret");
  info.m_strPassword = "CurPinSecret";
  sec_.setLoginInfo(info);
  tagTALVEXResetPwdVertifyInfo v{};
  std::strcpy(v.szEmail, "MailSecret@example.net");
  std::strcpy(v.szPhone, "PhoneSecret");
  ASSERT_EQ(sec_.setResetPwdVertifyInfo(&v), 0);
  tagTALVEXResetPwdVertifyInfo back{};
  ASSERT_EQ(sec_.getResetPwdVertifyInfo(&back), 0);
  EXPECT_STREQ(back.szPhone, "PhoneSecret");
  // Failures log their lines too.
  knobs(R"("status":60005)");
  EXPECT_EQ(sec_.setResetPwdVertifyInfo(&v), 60005);
  EXPECT_EQ(sec_.getResetPwdVertifyInfo(&back), 60005);
  const std::string log = testing::internal::GetCapturedStdout();
  // "MailSecret" is just the start of the address, so a log line holding a shortened address is
  // caught too. "admin123" is both the old PIN and the password the module first logged in with.
  for (const char *secret :
       {"PinAddV30", "PinNewV30", "CurPinSecret", "MailSecret", "PhoneSecret", "admin123"}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }
  // The reply logger masks the members that carry these secrets.
  const std::string masked = maskZezeSecrets(
      R"({"NewPIN":"a1","OldPIN":"a2","CurrentPIN":"a3","E-Mail":"a4","Phone":"a5",)"
      R"("RegPassword":"a6","Passwd":"a7","PIN":"a8"})");
  for (const char *secret : {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8"})
    EXPECT_EQ(masked.find(secret), std::string::npos) << secret;
}

TEST_F(SecurityUsers, KeyFetchedFirstThenOneRefreshPerRefusal) {
  tagTALVEXResetPwdVertifyInfo v{};
  std::strcpy(v.szPhone, "555-0100");
  const std::string path = "/ZEZE/V1.0/System/Security/User/PIN/VertifyInfo";
  // paths lists the requests expected during the tested call, in order, and mode is the
  // m_enAuthMode the module holds afterwards: 2 in the rows where V1.1 gave the key, 0 where the
  // fetch fell back to V1.0.
  struct Case {
    const char *name;
    const char *config;  // before the call
    bool rekey;          // the device changes its key after the first call
    int rc;
    std::vector<std::string> paths;
    int mode;
  } cases[] = {
      {"no key: V1.1 first", "{}", false, 0, {kRsaV11, path}, 2},
      {"no V1.1 key", R"({"rsa_v11":false})", false, 0, {kRsaV11, kRsaV10, path}, 0},
      {"rekey: one refresh, one retry", "{}", true, 0, {path, kRsaV11, path}, 2},
      {"refused twice",
       R"({"knobs":{"status":60068,"knobs_path":"VertifyInfo"}})",
       true,
       60068,
       {path, kRsaV11, path},
       2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    sim_.reset();
    // Setting the login data again drops the key learnt in the previous row, so each row starts
    // without one.
    sec_.setLoginInfo(sim_.loginInfo());
    if (c.rekey) {
      // This first call makes the module learn the current key; the device then changes it, which
      // leaves the module with a stale one. The reset that follows clears the recorded requests,
      // so the paths checked below belong to the second call, but it does not bring the old key
      // back.
      ASSERT_EQ(sec_.setResetPwdVertifyInfo(&v), 0);
      sim_.post("/__sim/rekey");
      sim_.post("/__sim/reset");
    }
    // Applied after the first call, because a forced 60068 would otherwise make that call fail.
    sim_.config(c.config);
    EXPECT_EQ(sec_.setResetPwdVertifyInfo(&v), c.rc);
    EXPECT_EQ(paths(), c.paths);
    EXPECT_EQ(sec_.getLoginInfo().m_enAuthMode, c.mode);
  }
}

TEST_F(SecurityUsers, EncryptionFailureSendsNothing) {
  // A key the device never had and that cannot encrypt: the call ends with
  // 200 before anything is sent.
  CLoginInfo info = sim_.loginInfo();
  // With a key already present the module does not ask the device for one, so this call can be
  // held to no requests at all.
  info.m_strRSAPublicKeyE = "65537";
  info.m_strRSAPublicKeyN = "00";
  sec_.setLoginInfo(info);
  tagTALVEXUserDetailInfoV30 u = userV30("x", "pin", "");
  EXPECT_EQ(sec_.addUserV30(&u), 200);
  EXPECT_EQ(sim_.requestCount(), 0u);
  // A secret longer than one block cannot be encrypted either.
  sec_.setLoginInfo(sim_.loginInfo());
  // The 200 characters written here have nothing to do with the result 200, which is
  // kZezeEncryptFailed.
  std::memset(u.szPIN, 'p', 200);
  u.szPIN[200] = '\0';
  EXPECT_EQ(sec_.addUserV30(&u), 200);
  EXPECT_EQ(sim_.requestsTo("/ZEZE/V1.1/System/Security/User").size(), 0u);
}

}  // namespace
}  // namespace ns_RirIRE
