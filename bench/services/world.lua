-- The world list exactly as the score page asks for it.
local request_text = wrk.format("POST", "/GetScoreKV.php",
  {["Content-Type"] = "application/x-www-form-urlencoded"}, "table=useKarvolin&limit=30")
request = function()
  return request_text
end
